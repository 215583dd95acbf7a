// GPU copies of the engine's meshes. A mesh is uploaded the first time it is drawn and again
// when its `version` changes; copies of meshes that no longer exist are freed by prune().
// Vertex layout: position (0), normal (1), uv (2), colour (3) — white when the mesh has none.
#pragma once

#include "engine/Render.h"

#include "platform/Gl.h"

#include <memory>
#include <unordered_map>

namespace platform {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh& get(const std::shared_ptr<const engine::MeshData>& mesh);
    void prune();  // frees the copies of meshes that have gone

private:
    struct Entry {
        std::weak_ptr<const engine::MeshData> source;
        GpuMesh gpu;
    };
    static void upload(const engine::MeshData& mesh, GpuMesh& gpu);
    static void release(GpuMesh& gpu);
    std::unordered_map<const engine::MeshData*, Entry> entries_;
};

}  // namespace platform
