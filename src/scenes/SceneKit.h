// Small building blocks shared by the scene builders.
//
// Conventions of our content: primitives have the usual unit sizes (cube 1, sphere diameter
// 1, capsule and cylinder 2 high and 1 across, plane 10×10, quad 1×1) and are sized by the
// scale of the object that draws them. Colliders are sized in world units on unscaled
// objects, so an object that needs both a collider and a scaled look carries the collider
// and gets a scaled child for the look (`addVisual`).
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"

#include <string>

namespace scenes {

using engine::Color;
using engine::Vec3;

// A new object under `parent` (or at the root) with the given local pose.
engine::GameObject& makeObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const Vec3& localPosition = Vec3(0), const Vec3& localEuler = Vec3(0),
                               const Vec3& localScale = Vec3(1));
// A new child of `parent` on the parent's scene.
engine::GameObject& makeChild(engine::GameObject& parent, const std::string& name,
                              const Vec3& localPosition = Vec3(0), const Vec3& localEuler = Vec3(0),
                              const Vec3& localScale = Vec3(1));

engine::Material plain(const Color& c);
engine::Material patterned(const Color& c, const Color& secondary, engine::Pattern p, float scale = 1);
engine::Material glowing(const Color& c, float emission);

engine::MeshRenderer& addMesh(engine::GameObject& object, engine::PrimitiveMesh primitive,
                              const engine::Material& material, bool castShadow = true);
// A scaled child that only draws.
engine::GameObject& addVisual(engine::GameObject& parent, const std::string& name, engine::PrimitiveMesh primitive,
                              const engine::Material& material, const Vec3& localPosition,
                              const Vec3& localScale, const Vec3& localEuler = Vec3(0), bool castShadow = true);

engine::BoxCollider& addBox(engine::GameObject& object, const Vec3& size, const Vec3& center = Vec3(0),
                            bool trigger = false);
engine::SphereCollider& addSphere(engine::GameObject& object, float radius, bool trigger = false);

// Puts `object` and everything under it on `layer`.
void setLayerRecursively(engine::GameObject& object, int layer);

// A box drawn and colliding as one: a solid block of `size` at `position`.
engine::GameObject& addSolidBlock(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                  const Vec3& position, const Vec3& size, const engine::Material& material,
                                  const Vec3& euler = Vec3(0));

// The small stage scenes (the demos, the knock-down stairs): a clear blue sky fading out at
// `fogEnd`, a camera at `at` looking at `target`, and a striped lawn of `size` whose top lies
// at height 0 around `centre`.
void setOpenSky(engine::Scene& scene, float fogEnd);
engine::Camera& addStageCamera(engine::Scene& scene, const Vec3& at, const Vec3& target);
engine::GameObject& addStageLawn(engine::Scene& scene, const Vec3& centre, const Vec3& size);

}  // namespace scenes
