/*
 * Keeps a vertex buffer, index buffer and vertex array for each mesh address that get() is asked
 * for. get() uploads when the entry is new, belongs to a freed mesh or has an older version, and
 * prune() deletes entries whose mesh has gone. All GL calls, the destructor's included, need the
 * context current.
 */
#include "platform/MeshCache.h"

#include <vector>

namespace platform {

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

// The mesh must not be null. The returned reference survives later insertions, since unordered_map
// does not move its elements, but ends when prune() erases the entry.
const GpuMesh& MeshCache::get(const std::shared_ptr<const engine::MeshData>& mesh) {
    Entry& e = entries_[mesh.get()];
    // The same address may come back for a new mesh after the old one was freed.
    const bool stale = e.source.expired() || e.source.lock() != mesh;
    if (stale || e.gpu.vao == 0 || e.gpu.version != mesh->version) {
        // Held weakly, so the cache does not keep a mesh alive and prune() can see it expire.
        e.source = mesh;
        upload(*mesh, e.gpu);
    }
    return e.gpu;
}

void MeshCache::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::upload(const engine::MeshData& mesh, GpuMesh& gpu) {
    // A re-upload keeps the GL names and replaces only their contents.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    constexpr int kFloats = 12;
    std::vector<float> data;
    data.reserve(mesh.positions.size() * kFloats);
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const engine::Vec3 p = mesh.positions[i];
        const engine::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vec3(0, 1, 0);
        const engine::Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vec2(0);
        const engine::Color c = i < mesh.colors.size() ? mesh.colors[i] : engine::Color::white();
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloats * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    // Byte offsets come out as 0, 12, 24 and 32 within a 48-byte stride.
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.version = mesh.version;
}

void MeshCache::release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

}  // namespace platform
