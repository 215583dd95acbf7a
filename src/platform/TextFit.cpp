#include "platform/TextFit.h"

#include "engine/UI.h"
#include "platform/TextCache.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

const std::string kEllipsis = "\xE2\x80\xA6";  // U+2026

// The byte offset of the code point before `end`.
size_t previousCodePoint(const std::string& s, size_t end) {
    size_t i = end;
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) break;
    }
    return i;
}

}  // namespace

FittedLine fitLine(const std::string& text, int pixelSize, int minPixelSize, int width,
                   const std::function<int(const std::string&, int)>& measure) {
    minPixelSize = std::clamp(minPixelSize, 1, std::max(1, pixelSize));
    if (text.empty()) return {text, pixelSize};
    const int full = measure(text, pixelSize);
    if (full <= width) return {text, pixelSize};
    // Widths grow about in proportion to the size: start at the proportional guess and step
    // down until it fits, rounding and hinting aside.
    int size = std::clamp(static_cast<int>(static_cast<long long>(pixelSize) * width / std::max(1, full)), minPixelSize,
                          pixelSize - 1);
    while (size > minPixelSize && measure(text, size) > width) --size;
    if (measure(text, size) <= width) return {text, size};
    std::string cut = text;
    size_t end = cut.size();
    while (end > 0) {
        end = previousCodePoint(cut, end);
        while (end > 0 && cut[end - 1] == ' ') --end;  // no space before the ellipsis
        const std::string shown = cut.substr(0, end) + kEllipsis;
        if (measure(shown, minPixelSize) <= width) return {shown, minPixelSize};
    }
    return {kEllipsis, minPixelSize};
}

FittedLine fitUiText(const engine::UIText& t, float width, float scale, TextCache& text) {
    const int px = static_cast<int>(std::lround(t.fontSize * scale));
    const int minPx = static_cast<int>(std::lround(t.smallestFontSize() * scale));
    return fitLine(t.text(), px, minPx, static_cast<int>(std::floor(std::max(0.0f, width))),
                   [&](const std::string& s, int size) { return text.lineWidth(s, size, t.bold, t.outline); });
}

}  // namespace platform
