// Plain stand-ins for the parts of a match that tests read now and then: the HUD's elements
// (plain objects with the UI components the match writes, nothing laid out), the results
// table's pictures, short sound clips named after their cue, and empty level environments.
// The test scenes gather them with their own pitch into a MatchSetup and call wireMatch.
#pragma once

#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "match/MatchSetup.h"

#include <memory>
#include <string>

namespace matchtest {

inline std::shared_ptr<const engine::AudioClip> makeClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000), 0.25f);
    return clip;
}

inline std::shared_ptr<const engine::Picture> makePicture(const std::string& name) {
    auto picture = std::make_shared<engine::Picture>();
    picture->name = name;
    picture->width = picture->height = 1;
    picture->rgba = {255, 255, 255, 255};
    return picture;
}

inline MatchHud plainHud(engine::Scene& scene) {
    auto object = [&](const std::string& name) { return scene.createObject(name); };
    auto text = [&](const std::string& name) { return object(name)->addComponent<engine::UIText>(); };
    auto image = [&](const std::string& name) { return object(name)->addComponent<engine::UIImage>(); };
    object("Canvas")->addComponent<engine::Canvas>();
    MatchHud hud;
    hud.countdownPanel = object("CountdownPanel");
    hud.playPanel = object("PlayPanel");
    hud.resultPanel = object("ResultPanel");
    hud.startTimer = text("Txt_StartTimer");
    hud.level = text("Txt_Level");
    hud.finalLevel = text("Txt_FinalLevel");
    hud.rounds = text("Txt_Rounds");
    hud.feverBar = image("Fever_bar");
    for (int i = 0; i < 4; ++i) hud.playerNames.emplace_back(text("PlayerName" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        hud.progress.emplace_back(image("PlayerProgress" + n));
        hud.mainBg.emplace_back(image("MainBG" + n));
        hud.circleBg.emplace_back(image("CircleBg" + n));
        hud.resultNames.emplace_back(text("Txt_PlayerName" + n));
        hud.resultScores.emplace_back(text("Txt_PlayerScore" + n));
    }
    hud.win = object("Win");
    hud.loss = object("Loss");
    hud.minutes = text("Txt_Minutes");
    hud.seconds = text("Txt_Seconds");
    return hud;
}

inline ResultPictures plainPictures() {
    ResultPictures pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.rows.push_back(makePicture("RowBg" + std::to_string(i)));
        pictures.badges.push_back(makePicture("Badge" + std::to_string(i)));
    }
    return pictures;
}

inline MatchSounds plainSounds() {
    return {makeClip("Tick", 3), makeClip("Go", 3),  makeClip("Music", 30), makeClip("Goal", 1),
            makeClip("Hit", 1),  makeClip("Win", 5), makeClip("Loss", 5)};
}

// A parent with `count` empty environments "Level0", "Level1", ...
inline engine::Transform& plainLevels(engine::Scene& scene, int count) {
    engine::Transform& levels = scene.createObject("Levels")->transform();
    for (int i = 0; i < count; ++i) scene.createObject("Level" + std::to_string(i), &levels);
    return levels;
}

}  // namespace matchtest
