// The knock-down stairs played headless by its bot: a tap knocks the figure down the stairs,
// its limbs score, space gets it up, it climbs back to the top and is tapped again; the
// jumping box keeps leaping beside the stairs.
#include "app/HeadlessDismount.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "obstacles/BoxJump.h"
#include "scenes/DismountScene.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(DismountRun, TheBotPushesTheFigureDownTheStairsGetsItUpAndPushesItAgainOnceItIsBackOnTop) {
    Engine eng;
    Settings::openInMemory();
    registerScenes();
    std::vector<std::string> lines;
    Trace::setSink([&](const std::string& line) { lines.push_back(line.substr(line.find(' ') + 1)); });
    Trace::setEnabled(true);
    // How far down the stairs the figure's hips got, and how far the box flew.
    float lowestHips = 100, farthestBox = 0;
    const auto observe = [&] {
        const GameObject* figure = eng.scene().find(scenes::kDismountFigureName);
        const Transform* hips = figure ? figure->transform().find("Hips") : nullptr;
        if (hips) lowestHips = std::min(lowestHips, hips->position().y);
        for (const BoxJump* box : eng.scene().liveComponents<BoxJump>())
            farthestBox = std::max(farthestBox, box->transform().position().z);
    };
    DismountRun run;
    ASSERT_TRUE(runHeadlessDismount(eng, {.autoplay = true, .afterFrame = observe}, run));
    Trace::setEnabled(false);
    Trace::setSink({});

    // Each tap after the first needs the figure standing at the top again.
    EXPECT_GE(run.taps, 3);
    EXPECT_GE(run.getUps, run.taps - 1);
    // Every knock shows its points and adds them up on the screen.
    int shown = 0, lastScore = -1;
    for (const std::string& line : lines) {
        if (line.rfind("text \"PointsText\" \"", 0) == 0) shown += std::stoi(line.substr(19));
        if (line.rfind("text \"Txt_Score\" \"", 0) == 0) lastScore = std::stoi(line.substr(18));
    }
    EXPECT_GT(run.score, 0);
    EXPECT_EQ(shown, run.score);
    EXPECT_EQ(lastScore, run.score);

    // Down the flight from the landing, not just a fall on the spot.
    EXPECT_LT(lowestHips, scenes::DismountStairs::kTopHeight - 1.5f);
    EXPECT_GT(farthestBox, 29.0f);
}

}  // namespace
