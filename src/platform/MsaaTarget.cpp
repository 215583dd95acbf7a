/*
 * Owns a multisampled colour and depth framebuffer that bind() makes on demand and resolve()
 * copies to the window. The frame is drawn between the two calls, and resolve() belongs only after
 * a bind() that returned true.
 */
#include "platform/MsaaTarget.h"

#include <algorithm>

namespace platform {

MsaaTarget::~MsaaTarget() { release(); }

void MsaaTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = depth_ = 0;
}

bool MsaaTarget::bind(int width, int height, int samples) {
    // With one sample or fewer, an empty size or an earlier failure, the window's framebuffer is
    // bound instead.
    if (broken_ || samples <= 1 || width <= 0 || height <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (!fbo_ || width != width_ || height != height_ || samples != samples_) {
        release();
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int s = std::min(samples, static_cast<int>(maxSamples));
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        // broken_ stays set, so a refused target is not tried again on later frames.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            release();
            broken_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        width_ = width;
        height_ = height;
        // Keeps the count asked for, not the clamped one: asking 8 where the driver allows 4 would
        // otherwise rebuild the target on each bind.
        samples_ = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void MsaaTarget::resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination rectangles match because GL does not scale a multisampled blit.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
