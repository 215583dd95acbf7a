#include "scenes/KeeperTemplate.h"

#include "goal/GoalKeeper.h"
#include "scenes/Figures.h"
#include "scenes/controllers/Controllers.h"

namespace scenes {

engine::Template goalkeeperTemplate() {
    return {"GoalKeeper", [](engine::GameObject& root) {
                root.layer = engine::Layers::IgnoreRaycast;
                buildFigure(root, looks::goalkeeper());
                animateFigure(root, controllers::keeper());
                root.addComponent<GoalKeeper>();
            }};
}

}  // namespace scenes
