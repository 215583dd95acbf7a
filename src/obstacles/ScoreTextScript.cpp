/*
 * Ages a floating text from its first frame, driving its rise, its fade and its removal from the
 * game clock.
 */
#include "obstacles/ScoreTextScript.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"

void ScoreTextScript::start() { startTime = engine::Time::time(); }

void ScoreTextScript::update() {
    transform().translate(engine::Vec3(0, engine::Time::deltaTime(), 0), engine::Space::Self);
    // With `fadeTime` 1, alpha is 0.75 after a quarter second; past the end it goes negative,
    // hence the `<=` below.
    const float alpha = 1 - (engine::Time::time() - startTime) / fadeTime;
    for (engine::TextMesh* text : gameObject().getComponentsInChildren<engine::TextMesh>())
        text->color = engine::Color(1, 1, 1, alpha);
    if (alpha <= 0) engine::destroy(&gameObject());
}
