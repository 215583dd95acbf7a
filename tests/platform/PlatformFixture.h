// A fixture for the platform's logic tests: a fresh engine with an empty scene, a screen size
// of the test's choosing, and small builders for the UI and audio objects the tests need.
#pragma once

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct PlatformFixture : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        scene = &eng.loadEmptyScene("PlatformTest");
        engine::Screen::setSize(540, 960);
    }
    void TearDown() override { engine::Screen::setSize(540, 960); }

    engine::GameObject* canvasObject(int sortOrder = 0) {
        engine::GameObject* o = scene->createObject("Canvas");
        o->addComponent<engine::Canvas>()->sortOrder = sortOrder;
        return o;
    }

    template <class T>
    T* element(engine::GameObject* parent, const std::string& name, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
               engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
        engine::GameObject* o = scene->createObject(name, &parent->transform());
        T* e = o->addComponent<T>();
        e->anchorMin = anchorMin;
        e->anchorMax = anchorMax;
        e->pivot = pivot;
        e->anchoredPosition = position;
        e->size = size;
        return e;
    }

    // A clip of `n` samples all of value `v`.
    static std::shared_ptr<const engine::AudioClip> flatClip(const std::string& name, int n, float v, int rate = 44100) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = name;
        c->sampleRate = rate;
        c->samples.assign(static_cast<size_t>(n), v);
        return c;
    }

    engine::AudioSource* source(const std::string& name) {
        return scene->createObject(name)->addComponent<engine::AudioSource>();
    }
};
