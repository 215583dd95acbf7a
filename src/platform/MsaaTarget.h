// The multisampled offscreen framebuffer the frame is drawn into and then resolved onto the
// window: smooth edges with any GL 3.3 driver, whether or not its window surfaces offer
// multisampling (software GL under Xvfb does not).
#pragma once

#include "platform/Gl.h"

namespace platform {

class MsaaTarget {
public:
    MsaaTarget() = default;
    ~MsaaTarget();
    MsaaTarget(const MsaaTarget&) = delete;
    MsaaTarget& operator=(const MsaaTarget&) = delete;

    // Binds a target of that size (made or remade as needed); false when the driver cannot
    // make one, and the frame then goes straight to the window.
    bool bind(int width, int height, int samples);
    // Copies the resolved picture to the window's back buffer and binds that for reading.
    void resolve();

private:
    void release();
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool broken_ = false;
};

}  // namespace platform
