#include "obstacles/PyramidPerson.h"

void PyramidPerson::Disamble() {
    if (_ragHelper) _ragHelper->setRagdolled(true);
    for (const auto& supporter : SupportedActores)
        if (supporter)
            if (auto* helper = supporter->getComponent<RagdollHelper>()) helper->setRagdolled(true);
}
