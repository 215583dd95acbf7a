/*
 * Fills a round with obstacles, either by cloning templates or, for pyramids, by moving and
 * activating groups that already exist. Clone records each obstacle it makes in spawned_, and the
 * spawn steps also put it in Obs and in Obstacle_obj or Obstacle_obj1. Walkers get their path
 * straight after cloning. A spawn step that returns false has placed nothing and is meant to be
 * called again; true means there is nothing left to retry, even if nothing was placed.
 */
#include "obstacles/ObstacleSpawner.h"

#include "engine/Random.h"
#include "obstacles/MoveObstacle.h"

#include <algorithm>

namespace {
constexpr int kLastRound = 5;
}  // namespace

// The vector has six entries by default, all empty, so its size alone proves nothing; the round 1
// anchor stands for the whole set, and the other anchors are not checked.
bool ObstacleSpawner::HasObstacles() const {
    return Obstacle_Position.size() > static_cast<size_t>(kLastRound) && Obstacle_Position[1];
}

// Pyramids placed by this class enter neither list, so they stay as they are.
void ObstacleSpawner::ClearRound() {
    // The slots keep their entries; the spawner overwrites them.
    for (const auto& obstacle : Obs) engine::destroy(obstacle);
    for (const auto& obstacle : spawned_) engine::destroy(obstacle);
    spawned_.clear();
}

// The upper bound is exclusive. LastGennumber is only compared here, and the caller stores an
// accepted spot; as it begins at 0, spot 0 is refused until another has been used.
std::optional<int> ObstacleSpawner::DrawSpot() const {
    const int drawn = engine::Random::range(0, 3);
    if (drawn == LastGennumber) return std::nullopt;
    return drawn;
}

engine::GameObject* ObstacleSpawner::Clone(int templateIndex, const engine::Transform& at) {
    engine::GameObject* obstacle = engine::instantiate(Obstacle.at(static_cast<size_t>(templateIndex)), at.position(), at.rotation());
    // Drops entries whose obstacle is already gone, so refills within a round do not pile up dead
    // references.
    std::erase_if(spawned_, [](const engine::Ref<engine::GameObject>& o) { return !o; });
    spawned_.push_back(obstacle);
    return obstacle;
}

namespace {

// Given right after the clone is made, before its first frame.
void GivePath(engine::GameObject& obstacle, engine::Transform* start, engine::Transform* end) {
    // MoveObstacle::start measures the path from these two points, which is why they must be in
    // place by then.
    if (auto* move = obstacle.getComponent<MoveObstacle>()) {
        move->StartingPoint = start;
        move->EndingPoint = end;
    }
}

// The anchor must be set and have more children than the index: rounds 2 and 3 need three spots in
// the single layout and four in the double.
engine::Transform& Spot(const engine::Ref<engine::Transform>& anchor, int index) {
    return *anchor->child(static_cast<size_t>(index));
}

}  // namespace

bool ObstacleSpawner::SpawnSingle(int round) {
    switch (round) {
    case 1: {
        engine::GameObject* walker = Clone(1, *Obstacle_Position[1]);
        Obstacle_obj = walker;
        Obs[1] = walker;
        GivePath(*walker, Starting_Point_First.get(), Ending_Point_First.get());
        return true;
    }
    case 2:
    case 3: {
        const std::optional<int> spot = DrawSpot();
        if (!spot) return false;
        IsObjectGenerate = true;
        // Rounds 2 and 3 share this memory, so the last spot of one is also refused at the first
        // draw of the other.
        LastGennumber = *spot;
        engine::GameObject* obstacle = Clone(round, Spot(Obstacle_Position[static_cast<size_t>(round)], *spot));
        Obstacle_obj = obstacle;
        Obs[static_cast<size_t>(round)] = obstacle;
        return true;
    }
    case 4: {
        if (!DrawSpot()) return false;  // the number itself places nothing
        IsObjectGenerate = true;
        engine::GameObject* walker = Clone(4, *Obstacle_Position[4]);
        Obstacle_obj = walker;
        Obs[4] = walker;
        walker->transform().setRotation(Starting_Point_Seconds->rotation());
        GivePath(*walker, Starting_Point_Seconds.get(), Ending_Point_Seconds.get());
        return true;
    }
    case 5: {
        // Returns true so that the caller does not keep retrying a scene without pyramids.
        if (Pyramids.empty()) return true;
        engine::GameObject& pyramid = *Pyramids.at(static_cast<size_t>(engine::Random::range(0, static_cast<int>(Pyramids.size()))));
        pyramid.setActive(true);
        PlacePyramid(pyramid, engine::Random::range(0, static_cast<int>(Obstacle_Position[5]->childCount())));
        return true;
    }
    default:
        return true;
    }
}

bool ObstacleSpawner::SpawnDouble(int round) {
    switch (round) {
    case 1:
        if (!Obstacle_obj) {
            engine::GameObject* walker = Clone(1, *Starting_Point_First);
            Obstacle_obj = walker;
            Obs[0] = walker;
            GivePath(*walker, Starting_Point_First.get(), Ending_Point_First.get());
        }
        if (!Obstacle_obj1) {
            engine::GameObject* walker = Clone(1, *Starting_Point_First1);
            Obstacle_obj1 = walker;
            walker->transform().setRotation(Starting_Point_First1->rotation());
            Obs[1] = walker;
            GivePath(*walker, Starting_Point_First1.get(), Ending_Point_First1.get());
        }
        return true;
    case 2:
        GeneareObstacle2();
        return true;
    case 3:
        // The draw only decides whether to go on: its number is dropped and LastGennumber stays
        // unchanged, while the spots come from the pair pickers.
        if (!DrawSpot()) return false;
        GeneareObstacle3();
        return true;
    case 4:
        if (!DrawSpot()) return false;
        if (!Obstacle_obj) {
            IsObjectGenerate = true;
            engine::GameObject* walker = Clone(4, *Starting_Point_Seconds);
            Obstacle_obj = walker;
            Obs[0] = walker;
            walker->transform().setRotation(Starting_Point_Seconds->rotation());
            GivePath(*walker, Starting_Point_Seconds.get(), Ending_Point_Seconds.get());
        }
        if (!Obstacle_obj1) {
            IsObjectGenerate = true;
            engine::GameObject* walker = Clone(5, *Starting_Point_Seconds1);
            Obstacle_obj1 = walker;
            Obs[1] = walker;
            walker->transform().setRotation(Starting_Point_Seconds1->rotation());
            // Overrides the template's kind name before the first frame, so this walker slides
            // along its positive right axis.
            if (auto* move = walker->getComponent<MoveObstacle>()) move->PlayerName = "6";
            GivePath(*walker, Starting_Point_Seconds1.get(), Ending_Point_Seconds1.get());
        }
        return true;
    case 5:
        GeneratePyramid();
        return true;
    default:
        return true;
    }
}

void ObstacleSpawner::GeneareObstacle2() { FillSpotPair(2); }

void ObstacleSpawner::GeneareObstacle3() { FillSpotPair(3); }

// Two obstacles of the round on different spots: one on spot 0 or 1, the other on 2 or 3.
void ObstacleSpawner::FillSpotPair(int round) {
    const auto& anchor = Obstacle_Position[static_cast<size_t>(round)];
    if (!Obstacle_obj) {
        IsObjectGenerate = true;
        engine::GameObject* obstacle = Clone(round, Spot(anchor, SelectFirstnumber()));
        Obstacle_obj = obstacle;
        Obs[0] = obstacle;
    }
    if (!Obstacle_obj1) {
        IsObjectGenerate = true;
        engine::GameObject* obstacle = Clone(round, Spot(anchor, SelectSecondnumber()));
        Obstacle_obj1 = obstacle;
        Obs[1] = obstacle;
    }
}

void ObstacleSpawner::GeneratePyramid() {
    for (size_t k = 0; k < 2 && k < Pyramids.size(); ++k) {
        engine::GameObject& pyramid = *Pyramids[k];
        // An active pyramid counts as a filled slot; skipping it before the draw also leaves its
        // picker's memory untouched.
        if (pyramid.activeSelf()) continue;
        const int spot = k == 0 ? SelectFirstnumber() : SelectSecondnumber();
        pyramid.setActive(true);
        PlacePyramid(pyramid, spot);
    }
}

void ObstacleSpawner::PlacePyramid(engine::GameObject& pyramid, int spot) const {
    pyramid.transform().setPosition(Spot(Obstacle_Position[5], spot).position());
}

// With two values and no repeats the picks simply alternate: Firstnum begins at 0, so they run 1,
// 0, 1 and so on, across all rounds that use this picker.
int ObstacleSpawner::SelectFirstnumber() {
    int n = engine::Random::range(0, 2);
    while (n == Firstnum) n = engine::Random::range(0, 2);
    Firstnum = n;
    return n;
}

// Secondnum begins at 0, outside the range of 2 and 3, so the first pick is free and later ones
// alternate. The range never meets that of SelectFirstnumber, which keeps a pair on different
// spots.
int ObstacleSpawner::SelectSecondnumber() {
    int n = engine::Random::range(2, 4);
    while (n == Secondnum) n = engine::Random::range(2, 4);
    Secondnum = n;
    return n;
}

