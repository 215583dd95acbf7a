// ObstacleSpawner: the obstacles of each round, placed for the scoreboard.
//
// The scoreboard (ScoreManager) owns one and keeps the spawner's names (`Obstacle`,
// `Obstacle_Position`, `Obs`, `GenerateObstacle`, ...) as its own: it waits the half second
// and asks for the round's obstacles, and clears them at a round change. One obstacle a
// round in the single layout, two in the double layout (stored level above 9): a walker on
// its path in rounds 1 and 4, obstacles on spots in rounds 2 and 3 (never the last single
// spot again: a repeated draw asks to try again), pyramids in round 5. The double layout
// fills only empty slots, so a fever ball's replacement refills the slot it emptied.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include <optional>
#include <vector>

class ObstacleSpawner {
public:
    // Templates by round (index 0 unused; 5 is the second round-4 walker of the double
    // layout), anchors by round (2, 3 and 5 are parents of spots), the walkers' paths, the
    // pyramid groups (inactive until round 5) and the spawned obstacles by slot.
    std::vector<engine::Template> Obstacle = std::vector<engine::Template>(6);
    std::vector<engine::Ref<engine::Transform>> Obstacle_Position = std::vector<engine::Ref<engine::Transform>>(6);
    bool isGenerateObstacle = false;
    engine::Ref<engine::Transform> Starting_Point_First, Ending_Point_First;
    engine::Ref<engine::Transform> Starting_Point_First1, Ending_Point_First1;
    engine::Ref<engine::Transform> Starting_Point_Seconds, Ending_Point_Seconds;
    engine::Ref<engine::Transform> Starting_Point_Seconds1, Ending_Point_Seconds1;
    engine::Ref<engine::GameObject> Obstacle_obj;
    engine::Ref<engine::GameObject> Obstacle_obj1;
    bool IsObjectGenerate = false;
    std::vector<engine::Ref<engine::GameObject>> Pyramids;
    std::vector<engine::Ref<engine::GameObject>> Obs = std::vector<engine::Ref<engine::GameObject>>(5);
    float time = 0;

    // The scene has obstacles to place (the small test scenes have none).
    bool HasObstacles() const;
    // One spawn step for the round; false when a draw repeated the last spot (try again).
    bool Spawn(int round, bool twoPerRound) { return twoPerRound ? SpawnDouble(round) : SpawnSingle(round); }
    // A round change: every obstacle of the round goes.
    void ClearRound();
    // Spot pickers of the double layout: 0 or 1, and 2 or 3, each never twice in a row.
    int SelectFirstnumber();
    int SelectSecondnumber();
    void GeneareObstacle2();
    void GeneareObstacle3();
    void GeneratePyramid();

private:
    bool SpawnSingle(int round);
    bool SpawnDouble(int round);
    void FillSpotPair(int round);
    engine::GameObject* Clone(int templateIndex, const engine::Transform& at);
    void PlacePyramid(engine::GameObject& pyramid, int spot) const;
    // A draw of 0, 1 or 2 for a spot; nullopt when it repeats LastGennumber.
    std::optional<int> DrawSpot() const;

    // Every obstacle spawned this round. Two spawns waiting at once (a round change and a
    // fever refill) both place one, and the slot keeps only the later: the round change clears
    // them all, so none is left standing in a later round.
    std::vector<engine::Ref<engine::GameObject>> spawned_;
    int LastGennumber = 0;
    int Firstnum = 0;
    int Secondnum = 0;
};
