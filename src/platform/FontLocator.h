// Finding the game's font (DejaVu Sans) at run time: the path given on the command line, else
// the standard Debian location, else whatever fontconfig's fc-match answers for the family.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct FontFiles {
    std::string regular;
    std::string bold;  // the regular file when no bold face was found
};

class FontLocator {
public:
    // `overridePath` non-empty: that file for both faces (it must exist). Nothing when no
    // usable font file was found.
    static std::optional<FontFiles> find(const std::string& overridePath);

private:
    static bool readable(const std::string& path);
    static std::string askFontconfig(bool bold);
};

}  // namespace platform
