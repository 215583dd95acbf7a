// Texts fitted to their places: one line, shrunk down to a smallest size, then cut with an
// ellipsis on a code point boundary; and the longest name the menu allows, in the HUD's row
// and the results table at the smallest phone window, measured with the game's font.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "platform/FontLocator.h"
#include "platform/TextCache.h"
#include "platform/TextFit.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace platform;

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

// Every code point is half the pixel size wide.
int halfSizePerCodePoint(const std::string& s, int size) {
    return static_cast<int>(engine::Utf8::codepoints(s)) * size / 2;
}

TEST(TextFit, ShrinksThenCutsWithAnEllipsisNeverSplittingACodePoint) {
    struct Case {
        const char* name;
        std::string text;
        int size, minSize, width;
        FittedLine expected;
    };
    const Case cases[] = {
        {"fits as it is", "Joe", 40, 24, 60, {"Joe", 40}},
        {"shrinks to the largest size that fits", "Roger", 40, 24, 75, {"Roger", 30}},
        {"shrinks to the smallest size exactly", "Roger", 40, 24, 60, {"Roger", 24}},
        {"cut at the smallest size", "Maximiliano", 40, 20, 60, {"Maxim" + kEllipsis, 20}},
        {"no space before the ellipsis", "Zoe Striker", 40, 20, 50, {"Zoe" + kEllipsis, 20}},
        {"a two-byte letter kept whole", "Zo\xC3\xAB Striker", 40, 20, 40, {"Zo\xC3\xAB" + kEllipsis, 20}},
        {"too narrow for a letter", "Phill", 40, 20, 12, {kEllipsis, 20}},
        {"an empty text", "", 40, 20, 10, {"", 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedLine fitted = fitLine(c.text, c.size, c.minSize, c.width, halfSizePerCodePoint);
        EXPECT_EQ(c.expected.text, fitted.text);
        EXPECT_EQ(c.expected.pixelSize, fitted.pixelSize);
        EXPECT_TRUE(engine::Utf8::valid(fitted.text));
    }
}

// The menu's name field takes 16 characters; the widest letters and a real name with an
// umlaut, in the HUD's name row and in each row of the results table, at 360×640.
TEST(TextFit, TheLongestNameStaysInsideItsRowInTheHudAndTheResults) {
    const std::optional<FontFiles> fonts = FontLocator::find("");
    ASSERT_TRUE(fonts) << "the game's font is not installed";
    TextCache cache;
    std::string error;
    ASSERT_TRUE(cache.open(*fonts, error)) << error;

    engine::Settings::openInMemory();
    engine::Engine eng;
    registerScenes();
    ASSERT_TRUE(eng.loadSceneNow("2"));
    engine::Screen::setSize(360, 640);
    // The play panel shows after the countdown, the results at the end; here both show.
    GameManager::_instance->Panels.at(1)->setActive(true);
    GameManager::_instance->Panels.at(2)->setActive(true);
    ScoreManager& sm = *ScoreManager::_instance;
    std::vector<engine::UIText*> rows{sm.PlayerNames.at(0).get()};
    for (const auto& t : sm.Txt_PlayerName) rows.push_back(t.get());
    // Everything else of the row that a name could run into.
    std::vector<const engine::UIElement*> neighbours;
    for (const auto& bar : sm.PlayerProgress) neighbours.push_back(bar.get());
    for (const auto& points : sm.Txt_Points) neighbours.push_back(points.get());

    for (const std::string name : {"WWWWWWWWWWWWWWWW", "Maximiliano L\xC3\xB6we", "Zo\xC3\xAB Striker"}) {
        SCOPED_TRACE(name);
        for (engine::UIText* t : rows) t->setText(name);
        const std::vector<engine::UI::Placed> placed = engine::UI::layout(eng.scene(), 360, 640);
        for (engine::UIText* t : rows) {
            const auto at = std::find_if(placed.begin(), placed.end(), [&](const engine::UI::Placed& p) { return p.element == t; });
            ASSERT_NE(at, placed.end()) << t->gameObject().name << " is not laid out";
            const float scale = engine::Canvas::fit(360, 640).w / engine::Canvas::kReferenceWidth * at->scale;
            const FittedLine line = fitUiText(*t, at->rect.w, scale, cache);
            const int width = cache.lineWidth(line.text, line.pixelSize, t->bold, t->outline);
            EXPECT_LE(width, at->rect.w) << t->gameObject().name << " shows \"" << line.text << "\"";
            EXPECT_LE(line.pixelSize, at->rect.h) << t->gameObject().name;
            EXPECT_GE(line.pixelSize, static_cast<int>(t->smallestFontSize() * scale)) << t->gameObject().name;
            EXPECT_EQ(std::string::npos, line.text.find('\n'));
            for (const auto& p : placed)
                if (std::find(neighbours.begin(), neighbours.end(), p.element) != neighbours.end() &&
                    p.rect.y < at->rect.y + at->rect.h && at->rect.y < p.rect.y + p.rect.h) {
                    // The drawn name ends before anything beside it in its row begins.
                    const float nameEnd = at->rect.x + static_cast<float>(width);
                    EXPECT_TRUE(p.rect.x >= nameEnd || p.rect.x + p.rect.w <= at->rect.x)
                        << t->gameObject().name << " runs into " << p.element->gameObject().name;
                }
        }
    }
    engine::Screen::setSize(540, 960);
}

}  // namespace
