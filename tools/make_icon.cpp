// Build tool: writes the game's launcher icon (scenes/AppIcon.h) to a file, as a PNG of the
// given size or, for a name ending in ".svg", as SVG.
//   make_icon FILE.png SIZE
//   make_icon FILE.svg
#include "scenes/AppIcon.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "make_icon: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage: make_icon FILE.png SIZE | make_icon FILE.svg");
    const std::string path = argv[1];
    if (endsWith(path, ".svg")) {
        std::ofstream out(path, std::ios::binary);
        out << scenes::appIconSvg(256);
        return out.flush() ? 0 : fail("cannot write " + path);
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 0;
    if (size < 16 || size > 1024) return fail("the PNG size must be 16 to 1024 pixels");
    const engine::Picture icon = scenes::appIconPicture(size);
    if (!stbi_write_png(path.c_str(), icon.width, icon.height, 4, icon.rgba.data(), icon.width * 4))
        return fail("cannot write " + path);
    return 0;
}
