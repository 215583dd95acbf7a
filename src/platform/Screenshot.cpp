/*
 * Reads the framebuffer back, puts the rows in PNG order, encodes the PNG in memory and only then
 * hands it to the file writer, so a failed encoding leaves the path untouched. A GL context must
 * be current.
 */
#include "platform/Screenshot.h"

#include "platform/Gl.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/SafeFile.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

bool Screenshot::write(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "nothing to capture";
        return false;
    }
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    // OpenGL returns the bottom row first: with height 3, output row 0 is read row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    // Alpha left by blending would make parts of the picture see-through, so each pixel becomes
    // opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::vector<unsigned char> png;
    // The encoder may hand over its output in pieces, so the bytes are appended.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot encode the screenshot as PNG";
        return false;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (const std::string why = engine::writeFileSafely(path, bytes); !why.empty()) {
        error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace platform
