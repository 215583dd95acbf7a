// The window's events and the name field: whatever takes the field away from the player (Esc,
// the window losing focus or being minimised, the app going to the background, the window
// closing) ends the editing and keeps the text, as a phone's field does. Esc while typing only
// closes the field; Esc with no field open leaves, as before.
#include "PlatformFixture.h"

#include "platform/InputRouter.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace {

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

struct NameFieldEvents : PlatformFixture {
    platform::InputRouter router;
    engine::TextInput* field = nullptr;
    std::vector<std::string> ended;

    void SetUp() override {
        PlatformFixture::SetUp();
        field = element<engine::TextInput>(canvasObject(), "Field", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                           {600, 100});
        field->onEndEdit = [this](const std::string& text) { ended.push_back(text); };
    }
};

TEST_F(NameFieldEvents, WhateverTakesTheFieldAwayKeepsWhatWasTyped) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool quits, pauses;
    };
    const Case cases[] = {
        {"Esc", keyDown(SDLK_ESCAPE), false, false},
        {"Return", keyDown(SDLK_RETURN), false, false},
        {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false, true},
        {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), false, true},
        {"app to the background", plain(SDL_APP_WILLENTERBACKGROUND), false, true},
        {"window closed", plain(SDL_QUIT), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        field->text.clear();
        field->focus();
        field->insert("Ann");
        platform::WindowRequests requests;
        router.handle(c.event, *scene, requests);
        EXPECT_FALSE(field->focused);
        EXPECT_EQ(ended, std::vector<std::string>{"Ann"});
        EXPECT_EQ(requests.quit, c.quits);
        EXPECT_EQ(requests.pause, c.pauses);
        EXPECT_FALSE(requests.leaveMatch) << "the key that closed the field also left the screen";
    }
}

TEST_F(NameFieldEvents, EscWithNoFieldOpenStillLeaves) {
    platform::WindowRequests requests;
    router.handle(keyDown(SDLK_ESCAPE), *scene, requests);
    EXPECT_TRUE(requests.leaveMatch);
    EXPECT_TRUE(ended.empty());
}

}  // namespace
