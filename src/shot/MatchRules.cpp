#include "shot/MatchRules.h"

namespace {
struct Registered {
    engine::Ref<engine::Behaviour> owner;
    MatchRules* rules = nullptr;
};
Registered& registered() {
    static Registered r;
    return r;
}
}  // namespace

MatchRules* MatchRules::current() {
    const Registered& r = registered();
    return r.owner ? r.rules : nullptr;
}

void MatchRules::Register(engine::Behaviour& self) {
    registered() = {engine::Ref<engine::Behaviour>(&self), this};
}
