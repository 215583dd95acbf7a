// Fitting a UI text to its place: every UI text is one line. One that is wider than its
// rectangle is drawn smaller, down to its smallest size, and one still too wide at that size
// loses characters from its end in favour of an ellipsis ("Maximiliano Lö…"); a text is never
// broken over lines, so a name cannot spill into the row below it.
#pragma once

#include <functional>
#include <string>

namespace engine {
class UIText;
}

namespace platform {

class TextCache;

struct FittedLine {
    std::string text;
    int pixelSize = 0;
    bool operator==(const FittedLine&) const = default;
};

// `measure(text, pixelSize)` is the drawn width in pixels. Sizes are tried from `pixelSize`
// down to `minPixelSize`; a cut keeps whole UTF-8 code points. A place too narrow for even one
// character and the ellipsis gives the ellipsis alone at the smallest size.
FittedLine fitLine(const std::string& text, int pixelSize, int minPixelSize, int width,
                   const std::function<int(const std::string&, int)>& measure);

// A UI text's line in a rectangle `width` pixels wide, its sizes scaled by `scale` (canvas
// pixels per reference unit), measured with the game's font.
FittedLine fitUiText(const engine::UIText& t, float width, float scale, TextCache& text);

}  // namespace platform
