// A linked GLSL program with cached uniform locations. Shader sources are written without a
// #version line: the program prepends the one of the context (GL 3.3 core, or GLES 3 when
// built with FOOTBALL_GLES), so the same sources serve desktops and phones.
#pragma once

#include "engine/Math.h"

#include "platform/Gl.h"

#include <string>
#include <unordered_map>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (with the compiler's log in `error`) when a stage does not compile or link.
    // `defines` ("#define X 1\n" lines) go in front of both stages, for shader variants.
    bool build(const std::string& vertexSource, const std::string& fragmentSource, std::string& error,
               const std::string& defines = "");
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const engine::Vec2& v);
    void set(const char* name, const engine::Vec3& v);
    void set(const char* name, const engine::Vec4& v);
    void set(const char* name, const engine::Mat4& m);
    void set(const char* name, const glm::mat3& m);

private:
    GLint location(const char* name);
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform
