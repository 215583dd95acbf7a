/*
 * Lays out the match's interface on one canvas and hands back references to the parts that other
 * code changes during a match. The three panel builders share one HudParts, each filling in its
 * own portion. List entries are pushed in loop order, so an index carries meaning: the competitor
 * in the play panel, the place in the results table. The result pictures are drawn separately and
 * passed in, so a rebuilt scene can use the same set again.
 */
#include "scenes/Hud.h"

#include "engine/Engine.h"
#include "match/GameManager.h"
#include "scenes/Pictures.h"
#include "scenes/SceneKit.h"
#include "scenes/UiKit.h"

#include <string>

namespace scenes {
namespace {

using namespace ui;

// Indexed by competitor, the player first and then the two opponents. The round bars and the
// result pictures both read it, so a competitor keeps one colour across the two panels.
const Color kTeamColours[3] = {Color::hex(0x2a6fe0), Color::hex(0xe23b3b), Color::hex(0xf7c520)};
// The play panel's rows, in reference units from the left edge: names, bars, points.
constexpr float kNameWidth = 360;
constexpr float kBarX = 430;
constexpr float kBarWidth = 460;

// Over the sky and the stands, clear of the kickers, the ball and the goal mouth; the count
// fits inside its disc ("Go" is drawn smaller when it would not).
void buildCountdown(engine::GameObject& canvas, HudParts& hud) {
    engine::GameObject& p = panel(canvas, "CountdownPanel");
    // The corner radius of 230 is half of the 460 side, which rounds the square into a full
    // circle; change the two together.
    image(p, "Disc", kCentre, Vec2(0, 520), Vec2(460, 460), Color(0.06f, 0.1f, 0.22f, 0.35f), 230);
    hud.startTimer = &text(p, "Txt_StartTimer", kCentre, Vec2(0, 520), Vec2(360, 360), "", 300);
    text(p, "Get Ready", kCentre, Vec2(0, 225), Vec2(900, 100), "GET READY!", 64, Color::hex(0xffe066));
    hud.countdownPanel = &p;
}

void buildPlay(engine::GameObject& canvas, HudParts& hud) {
    engine::GameObject& p = panel(canvas, "PlayPanel");
    auto& top = image(p, "TopBar", kTop, Vec2(0, 0), Vec2(1040, 420), Color(0.04f, 0.08f, 0.18f, 0.45f), 36);
    // With the pivot on its top edge, the bar hangs from y = -20 down to -440, which leaves room
    // for the three rows and the fever bar at -380.
    top.pivot = Vec2(0.5f, 1);
    top.anchoredPosition = Vec2(0, -20);
    hud.level = &text(p, "Txt_Level", kTop, Vec2(0, -80), Vec2(500, 90), "LEVEL 1", 64, Color::hex(0xffe066));

    image(p, "RoundPill", kTopLeft, Vec2(130, -80), Vec2(190, 86), Color(1, 1, 1, 0.9f), 43);
    hud.rounds = &text(p, "Txt_Rounds", kTopLeft, Vec2(130, -80), Vec2(190, 86), "0/5", 56, Color::hex(0x1b2a4a));
    hud.rounds->outline = false;
    hud.playRestart = &button(p, "RestartButton", kTopRight, Vec2(-130, -80), Vec2(200, 86), Color::hex(0xff6a3d),
                              "RESTART", 36);

    // A row per competitor: its name, its round bar and its points, the race to 30 at a glance.
    const char* names[3] = {"You", "Opponent", "Opponent"};
    for (int i = 0; i < 3; ++i) {
        // Rows sit at -170, -238 and -306, so 60-unit text boxes leave 8 units between them.
        const float y = -170.0f - 68.0f * static_cast<float>(i);
        hud.playerNames.emplace_back(&text(p, "Txt_Name" + std::to_string(i), kTopLeft, Vec2(60, y), Vec2(kNameWidth, 60),
                                           names[i], 44, Color::white(), engine::TextAlign::Left));
        // The pivot on the left edge makes x = 60 the start of the box, not its middle: the name
        // runs from 60 to 420, just short of kBarX.
        hud.playerNames.back()->pivot = Vec2(0, 0.5f);
        hud.progress.emplace_back(&bar(p, "PlayerProgress" + std::to_string(i), Vec2(kBarX, y), Vec2(kBarWidth, 34),
                                       kTeamColours[i]));
        engine::UIText& points = text(p, "Txt_Points" + std::to_string(i), kTopLeft, Vec2(1010, y), Vec2(100, 60), "0", 44,
                                      Color::white(), engine::TextAlign::Right);
        // Pivoted on the right edge, the box covers 910 to 1010, so one- and two-digit points line
        // up on their last digit.
        points.pivot = Vec2(1, 0.5f);
        hud.points.emplace_back(&points);
    }
    // A hidden fourth name. It leaves playerNames with four entries but progress and points with
    // three, so index 3 is valid only for the names.
    auto& spare = text(p, "Txt_Name3", kTopLeft, Vec2(60, -400), Vec2(280, 60), "", 40);
    spare.gameObject().setActive(false);
    hud.playerNames.emplace_back(&spare);

    text(p, "FeverLabel", kTopLeft, Vec2(60, -380), Vec2(280, 60), "FEVER", 44, Color::hex(0xffa53f),
         engine::TextAlign::Left)
        .pivot = Vec2(0, 0.5f);
    hud.feverBar = &bar(p, "Fever_bar", Vec2(kBarX, -380), Vec2(kBarWidth, 34), Color::hex(0xff7a1a));

    // The hint is kept as its object, not its text, so it can be switched on or off as a whole.
    hud.hint = &text(p, "Hint", kBottom, Vec2(0, 150), Vec2(1000, 80), "Swipe from the ball to shoot!", 46,
                     Color(1, 1, 1, 0.85f))
                    .gameObject();

    // A clock for timed modes; the match does not start it.
    engine::GameObject& clock = uiObject(p, "Clock");
    // Stretched over the panel so that the two texts inside measure their top anchor from the
    // panel's own edge.
    stretch(*clock.addComponent<engine::UIElement>());
    hud.minutes = &text(clock, "Txt_Minutes", kTop, Vec2(-45, -480), Vec2(90, 70), "00", 56);
    hud.seconds = &text(clock, "Txt_Seconds", kTop, Vec2(45, -480), Vec2(90, 70), "30", 56);
    clock.setActive(false);
    hud.playPanel = &p;
}

// Builds a hidden ribbon with words across it. Both banners use the same spot, so only one should
// be active at a time.
engine::GameObject& banner(engine::GameObject& parent, const std::string& name, const std::string& words,
                           const Color& colour) {
    engine::GameObject& b = uiObject(parent, name);
    place(*b.addComponent<engine::UIElement>(), kCentre, Vec2(0, 620), Vec2(880, 240));
    auto& ribbon = stretch(*uiObject(b, "Ribbon").addComponent<engine::UIImage>());
    ribbon.color = colour;
    ribbon.cornerRadius = 60;
    auto& t = stretch(*uiObject(b, "Text").addComponent<engine::UIText>());
    t.setText(words);
    t.fontSize = 130;
    t.outline = true;
    b.setActive(false);
    return b;
}

// The pictures must hold at least three rows and three badges, since the loop indexes both by
// place.
void buildResult(engine::GameObject& canvas, const ResultPictures& pictures, HudParts& hud) {
    engine::GameObject& p = panel(canvas, "ResultPanel");
    stretch(*uiObject(p, "Dim").addComponent<engine::UIImage>()).color = Color(0.02f, 0.04f, 0.1f, 0.55f);
    hud.win = &banner(p, "Win", "YOU WIN!", Color::hex(0xf5b700));
    hud.loss = &banner(p, "Loss", "YOU LOSE", Color::hex(0x8a4bd8));
    hud.finalLevel = &text(p, "Txt_FinalLevel", kCentre, Vec2(0, 420), Vec2(700, 100), "LEVEL 1", 76,
                           Color::hex(0xffe066));

    image(p, "Table", kCentre, Vec2(0, 20), Vec2(900, 640), Color(1, 1, 1, 0.92f), 48);
    for (int place = 0; place < 3; ++place) {
        // Rows centre on 220, 20 and -180. At 170 tall they leave gaps of 30 and stay inside the
        // table, which spans 340 to -300.
        const float y = 220.0f - 200.0f * static_cast<float>(place);
        engine::UIImage& row = image(p, "MainBG" + std::to_string(place), kCentre, Vec2(0, y), Vec2(820, 170), Color::white());
        row.sprite = pictures.rows[static_cast<size_t>(place)];
        engine::UIImage& badge = image(p, "CircleBg" + std::to_string(place), kCentre, Vec2(-300, y), Vec2(130, 130), Color::white());
        badge.sprite = pictures.badges[static_cast<size_t>(place)];
        // A child of the badge, so the number moves with it. It is fixed by place, 1 to 3, whoever
        // fills the row.
        text(badge.gameObject(), "Place", kCentre, Vec2(0, 0), Vec2(130, 130), std::to_string(place + 1), 72);
        engine::UIText& name = text(p, "Txt_PlayerName" + std::to_string(place), kCentre, Vec2(-200, y), Vec2(420, 120),
                                    "", 64, Color::white(), engine::TextAlign::Left);
        // The name runs rightwards from -200 to 220 and the score leftwards from 370 to 220, so
        // the two boxes meet without overlapping.
        name.pivot = Vec2(0, 0.5f);
        hud.mainBg.emplace_back(&row);
        hud.circleBg.emplace_back(&badge);
        hud.resultNames.emplace_back(&name);
        engine::UIText& score = text(p, "Txt_PlayerScore" + std::to_string(place), kCentre, Vec2(370, y), Vec2(150, 120),
                                     "", 64, Color::white(), engine::TextAlign::Right);
        score.pivot = Vec2(1, 0.5f);
        hud.resultScores.emplace_back(&score);
    }
    hud.resultRestart = &button(p, "NextMatchButton", kCentre, Vec2(0, -520), Vec2(620, 160), Color::hex(0x2fbf4f),
                                "CONTINUE", 72);
    // Wired here because its action needs no match object; it is therefore not returned in
    // HudParts, unlike the continue button.
    button(p, "DismountButton", kCentre, Vec2(0, -720), Vec2(520, 120), Color::hex(0x2f6fd8), "KNOCK-DOWN STAIRS", 52)
        .onClick = [] { GameManager::LeaveMatchFor("Dismount"); };
    hud.resultPanel = &p;
}

}  // namespace

namespace {

ResultPictures drawResultPictures() {
    ResultPictures pictures;
    const char* who[3] = {"Player", "Opponent0", "Opponent1"};
    for (int i = 0; i < 3; ++i) {
        const Color top = kTeamColours[i];
        const Color bottom(top.r * 0.7f, top.g * 0.7f, top.b * 0.7f);
        // 410 by 85 is half the row's 820 by 170 on screen, so the picture scales up without
        // distortion. The badge takes the darker lower shade, at 70% of each channel, to stand out
        // from the row.
        pictures.rows.push_back(pictures::roundedPanel(std::string("RowBg") + who[i], 410, 85, 30, top, bottom));
        pictures.badges.push_back(pictures::badge(std::string("Badge") + who[i], 96, bottom));
    }
    return pictures;
}

}  // namespace

// Drawn once a run: the pictures never change, and drawing them cost each match's scene load
// about a third of its time.
ResultPictures makeResultPictures() {
    // The static is initialised on the first call only. Callers get a copy, so changing their
    // lists leaves the kept set as it was.
    static const ResultPictures drawn = drawResultPictures();
    return drawn;
}

HudParts buildHud(engine::Scene& scene, const ResultPictures& pictures) {
    engine::GameObject& canvas = ui::canvas(scene);
    HudParts hud;
    buildCountdown(canvas, hud);
    buildPlay(canvas, hud);
    buildResult(canvas, pictures, hud);
    return hud;
}

}  // namespace scenes
