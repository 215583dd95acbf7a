/*
 * Counts trigger entries and refreshes the label; a body that re-enters counts again.
 */
#include "scenes/DemoCounter.h"

#include <string>

namespace scenes {

void DemoCounter::onTriggerEnter(engine::Collider&) {
    ++entered_;
    show();
}

void DemoCounter::show() {
    if (label) label->setText("Through the hoop: " + std::to_string(entered_));
}

}  // namespace scenes
