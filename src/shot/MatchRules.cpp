/*
 * Keeps one static slot per interface, holding the implementing behaviour and the interface
 * pointer. Register overwrites the slot, so the latest registration wins, and current reads it.
 */
#include "shot/MatchRules.h"

namespace {

// The live implementation of an interface: valid while the behaviour that implements it lives.
template <class Interface>
struct Registered {
    engine::Ref<engine::Behaviour> owner;
    Interface* implementation = nullptr;

    static Registered& instance() {
        static Registered r;
        return r;
    }
    // The raw pointer is handed out only while the owner reference holds, so a destroyed behaviour
    // gives null, not a dangling pointer.
    Interface* current() const { return owner ? implementation : nullptr; }
};

}  // namespace

MatchRules* MatchRules::current() { return Registered<MatchRules>::instance().current(); }

void MatchRules::Register(engine::Behaviour& self) {
    Registered<MatchRules>::instance() = {engine::Ref<engine::Behaviour>(&self), this};
}

MatchLevels* MatchLevels::current() { return Registered<MatchLevels>::instance().current(); }

void MatchLevels::Register(engine::Behaviour& self) {
    Registered<MatchLevels>::instance() = {engine::Ref<engine::Behaviour>(&self), this};
}
