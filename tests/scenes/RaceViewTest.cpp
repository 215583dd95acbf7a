// The race in one view: whichever round each competitor has reached, the player's camera
// shows all three kickers whole, with their balls and name labels, below the HUD; the
// opponents never cover the goal mouth, the player's kicker and ball, or the way from the
// player's ball to the goal mouth, and never each other; and the player's own kicker never
// covers the goal mouth, at any window size.
#include "GameSceneFixture.h"

#include "engine/Meshes.h"
#include "engine/UI.h"
#include "scenes/GameLayout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <sstream>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;
namespace layout = scenes::layout;

namespace {

using RaceView = GameSceneFixture;

// A screen rectangle (pixels, origin bottom-left) around projected points; `behind` when a
// point lies behind the camera, where no rectangle means anything.
struct ScreenBox {
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    bool behind = false;

    void add(const Vec3& screen) {
        behind = behind || screen.z <= 0.3f;  // the near clip plane
        left = std::min(left, screen.x);
        right = std::max(right, screen.x);
        bottom = std::min(bottom, screen.y);
        top = std::max(top, screen.y);
    }
    void add(const ScreenBox& o) {
        behind = behind || o.behind;
        left = std::min(left, o.left);
        right = std::max(right, o.right);
        bottom = std::min(bottom, o.bottom);
        top = std::max(top, o.top);
    }
    bool overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool inside(const ScreenBox& o) const {
        return !behind && left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top;
    }
    std::array<Vec2, 4> corners() const { return {Vec2(left, bottom), Vec2(right, bottom), Vec2(right, top), Vec2(left, top)}; }
    std::string str() const {
        std::ostringstream s;
        s << "[" << left << ".." << right << " x " << bottom << ".." << top << (behind ? ", behind the camera]" : "]");
        return s.str();
    }
};

// Every vertex of every drawn piece of the figure, as the renderer places them.
ScreenBox figureBox(const Camera& cam, const GameObject& kicker) {
    ScreenBox box;
    const auto* figure = kicker.getComponentInChildren<FigureRenderer>();
    if (!figure) {
        box.behind = true;
        return box;
    }
    for (const FigureRenderer::Piece& piece : figure->pieces) {
        const Mat4 toWorld = figure->bones.at(static_cast<size_t>(piece.bone))->localToWorldMatrix() * piece.local;
        for (const Vec3& v : primitiveMesh(piece.primitive)->positions)
            box.add(cam.worldToScreenPoint(Vec3(toWorld * Vec4(v, 1))));
    }
    return box;
}

// The cube around a ball resting at `centre`.
ScreenBox ballBox(const Camera& cam, const Vec3& centre) {
    ScreenBox box;
    const float r = layout::kBallRadius;
    for (float x : {-r, r})
        for (float y : {-r, r})
            for (float z : {-r, r}) box.add(cam.worldToScreenPoint(centre + Vec3(x, y, z)));
    return box;
}

// Where a world label shows: its line height is its character size, and a glyph is at most
// about 0.7 of a line wide.
ScreenBox labelBox(const Camera& cam, const TextMesh& label) {
    const Vec3 at = cam.worldToScreenPoint(label.transform().position());
    const float pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * std::tan(glm::radians(cam.fieldOfView) / 2));
    const float halfHeight = 0.5f * label.characterSize * pixelsPerUnit / at.z;
    const float halfWidth = 0.7f * halfHeight * static_cast<float>(label.text().size());
    ScreenBox box;
    box.add(Vec3(at.x - halfWidth, at.y - halfHeight, at.z));
    box.add(Vec3(at.x + halfWidth, at.y + halfHeight, at.z));
    return box;
}

// The convex hull of the player's ball and the goal mouth on the screen: every stroke from
// the ball into the mouth, straight or bowed a little, runs inside it.
std::vector<Vec2> pathHull(const ScreenBox& ball, const ScreenBox& mouth) {
    std::vector<Vec2> p;
    for (const Vec2& c : ball.corners()) p.push_back(c);
    for (const Vec2& c : mouth.corners()) p.push_back(c);
    std::sort(p.begin(), p.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {  // lower chain, then upper
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    hull.resize(k - 1);
    return hull;
}

// Separating axes: the box's own two and each hull edge's normal.
bool overlaps(const std::vector<Vec2>& hull, const ScreenBox& box) {
    ScreenBox hullBox;
    for (const Vec2& v : hull) hullBox.add(Vec3(v, 1));
    if (!hullBox.overlaps(box)) return false;
    const std::array<Vec2, 4> corners = box.corners();
    for (size_t i = 0; i < hull.size(); ++i) {
        const Vec2 a = hull[i], b = hull[(i + 1) % hull.size()];
        const Vec2 outward(b.y - a.y, a.x - b.x);  // counter-clockwise hull: the right-hand normal points out
        const float edge = glm::dot(outward, a);
        if (std::all_of(corners.begin(), corners.end(), [&](const Vec2& c) { return glm::dot(outward, c) >= edge; }))
            return false;
    }
    return true;
}

// The part of the screen the world shows through: all of it below the HUD's top bar.
ScreenBox openView(const Scene& scene) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    ScreenBox view;
    view.add(Vec3(0, 0, 1));
    view.add(Vec3(w, h, 1));
    for (const UI::Placed& p : UI::layout(scene, w, h))
        if (p.element->gameObject().name == "TopBar") view.top = std::min(view.top, p.rect.y);
    return view;
}

struct Kicker {
    ScreenBox figure, ball, label;
    ScreenBox whole() const {
        ScreenBox all = figure;
        all.add(ball);
        all.add(label);
        return all;
    }
};

// Text sizes a phone shows legibly at this window's height (540×960 here, half a phone's pixels).
constexpr float kLegibleLabelHeight = 12;

TEST_F(RaceView, AllThreeKickersStayInTheViewAndOutOfTheWayInEveryMixOfRounds) {
    eng.frame(kFrame);  // the labels have their names and the opponents' balls rest on their spots
    Camera& cam = camera();
    ScoreManager& sm = *ScoreManager::_instance;
    AIManager& ai = *AIManager::_aimanager;
    ASSERT_EQ(6u, sm.CameraLevel.size());
    ASSERT_EQ(6u, sm.PlayerLevel.size());
    const ScreenBox view = openView(scene());
    ASSERT_GT(view.top, view.bottom + 100) << "no HUD top bar found";
    const std::vector<Ref<TextMesh>>& labels = sm.Txt_Names;
    ASSERT_EQ(3u, labels.size());

    // The kickers where each round's walk leaves them: only z changes, the ball on its spot.
    const auto placePlayer = [&](size_t round) {
        Transform& kicker = sm._player->transform();
        kicker.setPosition(Vec3(kicker.position().x, 0, sm.PlayerLevel[round]));
    };
    const auto placeOpponent = [&](int n, size_t round) {
        AIManager::Shooter& s = ai.shooters[static_cast<size_t>(n)];
        const float z = sm.PlayerLevel[round];
        Transform& figure = s.figure->transform();
        figure.setPosition(Vec3(figure.position().x, figure.position().y, z));
        s.ballSpot->setPosition(Vec3(s.ballSpot->position().x, s.ballSpot->position().y, z));
        s.ball->transform().setPosition(s.ballSpot->position());
    };
    const auto kickerBoxes = [&](const GameObject& kicker, const Vec3& ball, const TextMesh& label) {
        return Kicker{figureBox(cam, kicker), ballBox(cam, ball), labelBox(cam, label)};
    };

    for (size_t playerRound = 0; playerRound < 6; ++playerRound) {
        cam.transform().setPositionAndRotation(Vec3(0, layout::kCameraHeights[playerRound], sm.CameraLevel[playerRound]),
                                               euler(layout::kCameraPitch, 0, 0));
        placePlayer(playerRound);
        const Kicker player = kickerBoxes(*sm._player, sm.BallPosition->position(), *labels[0]);
        const Vec3 lowLeft = cam.worldToScreenPoint(Vec3(-layout::kGoalHalfWidth, 0, layout::kGoalLineZ));
        const Vec3 highRight = cam.worldToScreenPoint(Vec3(layout::kGoalHalfWidth, layout::kGoalHeight, layout::kGoalLineZ));
        ScreenBox mouth;
        mouth.add(lowLeft);
        mouth.add(highRight);
        const std::vector<Vec2> path = pathHull(player.ball, mouth);
        EXPECT_TRUE(player.whole().inside(view)) << "the player in round " << playerRound << ": " << player.whole().str();

        // Each opponent in each round of its own: whole, legible and out of the way.
        std::array<std::array<Kicker, 6>, 2> opponents;
        for (int n = 0; n < 2; ++n) {
            const AIManager::Shooter& s = ai.shooters[static_cast<size_t>(n)];
            for (size_t round = 0; round < 6; ++round) {
                placeOpponent(n, round);
                const Kicker o = kickerBoxes(*s.figure, s.ball->transform().position(), *labels[static_cast<size_t>(n) + 1]);
                opponents[static_cast<size_t>(n)][round] = o;
                std::ostringstream mix;
                mix << "opponent " << n << " in round " << round << " with the player in round " << playerRound;
                EXPECT_TRUE(o.whole().inside(view)) << mix.str() << " is not wholly in view: " << o.whole().str();
                EXPECT_GE(o.label.top - o.label.bottom, kLegibleLabelHeight) << mix.str() << ": the name is too small";
                for (const ScreenBox& part : {o.figure, o.ball, o.label}) {
                    EXPECT_FALSE(part.overlaps(mouth)) << mix.str() << " covers the goal mouth " << mouth.str();
                    EXPECT_FALSE(part.overlaps(player.figure) || part.overlaps(player.ball) || part.overlaps(player.label))
                        << mix.str() << " covers the player's kicker, ball or name";
                    EXPECT_FALSE(overlaps(path, part)) << mix.str() << " stands in the way of the player's shots";
                }
            }
        }
        for (size_t round0 = 0; round0 < 6; ++round0)
            for (size_t round1 = 0; round1 < 6; ++round1)
                EXPECT_FALSE(opponents[0][round0].whole().overlaps(opponents[1][round1].whole()))
                    << "the opponents cover each other with the player in round " << playerRound
                    << " and the opponents in rounds " << round0 << " and " << round1;
    }
}

// The camera rises with the rounds, so the kicker walking towards the goal stays below the
// goal mouth; every opponent, in any round, stays on the screen. Portrait phones of two sizes
// and a landscape window.
TEST_F(RaceView, ThePlayersKickerNeverCoversTheGoalMouthAndTheOpponentsStayOnScreen) {
    eng.frame(kFrame);
    Camera& cam = camera();
    ScoreManager& sm = *ScoreManager::_instance;
    AIManager& ai = *AIManager::_aimanager;
    ASSERT_EQ(6u, sm.CameraHeightLevel.size());
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{540, 960}, Size{360, 640}, Size{960, 540}}) {
        Screen::setSize(size.width, size.height);
        const ScreenBox view = openView(scene());
        for (size_t round = 0; round < 6; ++round) {
            std::ostringstream where;
            where << size.width << "x" << size.height << ", round " << round;
            cam.transform().setPositionAndRotation(Vec3(0, sm.CameraHeightLevel[round], sm.CameraLevel[round]),
                                                   euler(layout::kCameraPitch, 0, 0));
            Transform& kicker = sm._player->transform();
            kicker.setPosition(Vec3(kicker.position().x, 0, sm.PlayerLevel[round]));
            ScreenBox mouth;
            mouth.add(cam.worldToScreenPoint(Vec3(-layout::kGoalHalfWidth, 0, layout::kGoalLineZ)));
            mouth.add(cam.worldToScreenPoint(Vec3(layout::kGoalHalfWidth, layout::kGoalHeight, layout::kGoalLineZ)));
            const ScreenBox figure = figureBox(cam, *sm._player);
            EXPECT_FALSE(figure.overlaps(mouth)) << where.str() << ": the kicker " << figure.str() << " covers the goal mouth "
                                                 << mouth.str();
            EXPECT_TRUE(mouth.inside(view)) << where.str() << ": the goal mouth " << mouth.str() << " is not wholly in view";
            for (size_t n = 0; n < 2; ++n)
                for (size_t opponentRound = 0; opponentRound < 6; ++opponentRound) {
                    Transform& o = ai.shooters[n].figure->transform();
                    o.setPosition(Vec3(o.position().x, o.position().y, sm.PlayerLevel[opponentRound]));
                    EXPECT_TRUE(figureBox(cam, *ai.shooters[n].figure).inside(view))
                        << where.str() << ": opponent " << n << " in round " << opponentRound << " is off the screen";
                }
        }
    }
    Screen::setSize(540, 960);
}

}  // namespace
