/*
 * Ties each object to the block that its Refs consult.
 */
#include "engine/Object.h"

namespace engine {

Object::Object() : life_(std::make_shared<LifeBlock>()) { life_->ptr = this; }

Object::~Object() { life_->ptr = nullptr; }

}  // namespace engine
