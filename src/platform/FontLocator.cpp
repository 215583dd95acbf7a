/*
 * Settles which two font files the text uses: a given path is accepted or refused at once,
 * otherwise fixed folders are tried and then the fc-match command. Each file returned has passed
 * readable(), so it could be opened at that moment.
 */
#include "platform/FontLocator.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace platform {

// The empty check also covers askFontconfig(), which returns an empty string when the command
// cannot start.
bool FontLocator::readable(const std::string& path) {
    return !path.empty() && std::ifstream(path, std::ios::binary).good();
}

std::string FontLocator::askFontconfig(bool bold) {
    // A fixed command line: nothing from outside the program goes into it.
    const char* command = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null"
                               : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
    FILE* pipe = popen(command, "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
    pclose(pipe);
    return out;
}

std::optional<FontFiles> FontLocator::find(const std::string& overridePath) {
    if (!overridePath.empty()) {
        // No search follows a bad override; the caller decides whether to ask again with an empty
        // path.
        if (!readable(overridePath)) return std::nullopt;
        return FontFiles{overridePath, overridePath};
    }
    const std::array<std::string, 3> folders = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                                "/usr/local/share/fonts/"};
    for (const std::string& folder : folders) {
        const std::string regular = folder + "DejaVuSans.ttf", bold = folder + "DejaVuSans-Bold.ttf";
        // The regular face decides the folder; a missing bold is not sought elsewhere.
        if (readable(regular)) return FontFiles{regular, readable(bold) ? bold : regular};
    }
    const std::string regular = askFontconfig(false);
    if (!readable(regular)) return std::nullopt;
    const std::string bold = askFontconfig(true);
    return FontFiles{regular, readable(bold) ? bold : regular};
}

}  // namespace platform
