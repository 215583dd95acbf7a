// The OpenGL API of the renderers: desktop OpenGL 3.3 core loaded through libepoxy, or
// OpenGL ES 3.0 in the browser (WebGL 2), which the browser itself provides. The shaders are
// the same sources for both; GlProgram puts the target's #version and precision in front.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
