// Writes a caption over a UI image by the picture it shows: the progression screen's message
// ribbon reads "CONGRATULATIONS!" on the gold ribbon and "TRY AGAIN!" on the purple one.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scenes {

class SpriteCaption : public engine::Behaviour {
public:
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::UIText> caption;
    std::vector<std::pair<std::shared_ptr<const engine::Picture>, std::string>> captions;

    void lateUpdate() override;
};

}  // namespace scenes
