// How much multisampling the window asks for: what the player chose, else what the renderer
// can afford (a software rasteriser pays for every sample on the CPU).
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace {

TEST(Multisampling, IsChosenByTheRendererUnlessThePlayerChose) {
    struct Case {
        const char* renderer;
        int asked;
        int expected;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", platform::kChooseSamples, 0},
        {"softpipe", platform::kChooseSamples, 0},
        {"Google SwiftShader", platform::kChooseSamples, 0},
        {"Apple Software Renderer", platform::kChooseSamples, 0},
        {"Software Rasterizer", platform::kChooseSamples, 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", platform::kChooseSamples, 4},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", platform::kChooseSamples, 4},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 4, 4},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::chooseSamples(c.asked, c.renderer), c.expected) << c.renderer << " asked " << c.asked;
}

}  // namespace
