// Finding and reading the game's font (DejaVu Sans) at run time: the path given on the command
// line, else the standard Debian location, else whatever fontconfig's fc-match answers for the
// family. A font is read whole into memory when it is found, opened without blocking, and only
// from a regular file: a FIFO or a device named as the font never stalls the start.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace platform {

struct FontFiles {
    std::string regular;
    std::string bold;  // the regular file when no bold face was found
    std::shared_ptr<const std::string> regularBytes, boldBytes;  // the files' contents
};

class FontLocator {
public:
    // `overridePath` non-empty: that file for both faces (it must be a readable, non-empty
    // regular file). Nothing when no usable font file was found.
    static std::optional<FontFiles> find(const std::string& overridePath);

private:
    static std::shared_ptr<const std::string> read(const std::string& path);
    static std::string askFontconfig(bool bold);
};

}  // namespace platform
