// Writing what the current framebuffer shows to a PNG file (rows flipped to top-first), by the
// rules of engine/SafeFile.h: only a regular file (or nothing) at the path is replaced.
#pragma once

#include <string>

namespace platform {

class Screenshot {
public:
    // Reads back `width`×`height` pixels of the bound read buffer; false with a reason on failure.
    static bool write(const std::string& path, int width, int height, std::string& error);
};

}  // namespace platform
