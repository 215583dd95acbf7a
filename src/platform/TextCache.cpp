#include "platform/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace platform {
namespace {

constexpr int64_t kUnusedFramesBeforeFree = 180;

int outlineWidth(int pixelSize) { return std::max(1, pixelSize / 14); }

int wrappedAlign(engine::TextAlign a) {
    switch (a) {
        case engine::TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case engine::TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        case engine::TextAlign::Center: break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::~TextCache() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.texture);
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

bool TextCache::open(const FontFiles& files, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return false;
    }
    files_ = files;
    ready_ = true;
    if (!font(32, false, 0)) {
        error = "cannot open the font " + files.regular + ": " + TTF_GetError();
        ready_ = false;
        TTF_Quit();
        return false;
    }
    return true;
}

TTF_Font* TextCache::font(int pixelSize, bool bold, int outline) {
    const auto key = std::make_tuple(pixelSize, bold, outline);
    if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), pixelSize);
    if (!f) return nullptr;
    if (bold && files_.bold == files_.regular) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    TTF_SetFontOutline(f, outline);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(key, f);
    return f;
}

const TextTexture* TextCache::get(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                                  engine::TextAlign align) {
    if (!ready_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 4, 400);
    const Key key(text, pixelSize, bold, outline, std::max(0, wrapWidth), static_cast<int>(align));
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        TextTexture t = render(text, pixelSize, bold, outline, std::max(0, wrapWidth), align);
        if (!t.texture) return nullptr;
        it = textures_.emplace(key, t).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

TextTexture TextCache::render(const std::string& text, int pixelSize, bool bold, bool outline, int wrapWidth,
                              engine::TextAlign align) {
    TTF_Font* fill = font(pixelSize, bold, 0);
    if (!fill) return {};
    TTF_SetFontWrappedAlign(fill, wrappedAlign(align));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                         static_cast<Uint32>(wrapWidth));
    if (!glyphs) return {};
    SDL_Surface* image = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!image) return {};
    if (outline) {
        const int o = outlineWidth(pixelSize);
        TTF_Font* rim = font(pixelSize, bold, o);
        if (rim) TTF_SetFontWrappedAlign(rim, wrappedAlign(align));
        SDL_Surface* edge = rim ? TTF_RenderUTF8_Blended_Wrapped(rim, text.c_str(), SDL_Color{0, 0, 0, 200},
                                                                 static_cast<Uint32>(wrapWidth ? wrapWidth + 2 * o : 0))
                                : nullptr;
        if (edge) {
            SDL_Surface* framed = SDL_ConvertSurfaceFormat(edge, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(edge);
            if (framed) {
                SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
                SDL_Rect at{o, o, image->w, image->h};
                SDL_BlitSurface(image, nullptr, framed, &at);
                SDL_FreeSurface(image);
                image = framed;
            }
        }
    }
    TextTexture t;
    t.width = image->w;
    t.height = image->h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, image->pitch / 4);
    SDL_LockSurface(image);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->w, image->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
    SDL_UnlockSurface(image);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(image);
    return t;
}

int TextCache::lineWidth(const std::string& text, int pixelSize, bool bold, bool outline) {
    TTF_Font* f = ready_ ? font(std::clamp(pixelSize, 4, 400), bold, 0) : nullptr;
    int w = 0, h = 0;
    if (!f || TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return 0;
    return w + (outline ? 2 * outlineWidth(std::clamp(pixelSize, 4, 400)) : 0);
}

void TextCache::endFrame() {
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFramesBeforeFree) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
