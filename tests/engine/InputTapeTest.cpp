// The input tape: while a recording listens, every input fed to the game is kept with the
// frame it was read in, before the frame began or during it (where the bots feed), and the
// typing into the focused text field does what the keys would.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

struct HeardFrame {
    float dt;
    std::vector<Kind> before, during;
};

struct Recorder : InputTape::Listener {
    std::vector<HeardFrame> frames;
    void frame(float dt, const std::vector<InputEvent>& before, const std::vector<InputEvent>& during) override {
        HeardFrame f{dt, {}, {}};
        for (const InputEvent& e : before) f.before.push_back(e.kind);
        for (const InputEvent& e : during) f.during.push_back(e.kind);
        frames.push_back(f);
    }
};

struct Tape : ::testing::Test {
    void TearDown() override { InputTape::listen(nullptr); }
};

TEST_F(Tape, EachInputIsKeptWithTheFrameItWasReadIn) {
    Engine eng;
    eng.loadEmptyScene();
    Input::pushButton("Fire1", true);  // nobody listens yet: not kept for later
    eng.frame(0.01f);
    Recorder rec;
    InputTape::listen(&rec);
    Input::setPointer(Vec2(10, 20));
    Input::pushButton("Fire1", false);
    Screen::setSize(Screen::width() + 1, Screen::height());
    Screen::setSize(Screen::width(), Screen::height());  // no change, nothing to keep
    bool duringFed = false;
    eng.beforeInputSample = [&] {
        if (duringFed) return;
        duringFed = true;
        Input::pushKey(Key::Space, true);
        UI::dispatchClick(eng.scene(), Vec2(5, 5));
    };
    eng.frame(0.02f);
    eng.beforeInputSample = nullptr;
    eng.setPaused(true);
    eng.frame(0.03f);  // a paused frame is a frame too
    InputTape::listen(nullptr);
    Input::pushButton("Fire1", true);
    eng.frame(0.04f);

    ASSERT_EQ(2u, rec.frames.size());
    EXPECT_EQ(0.02f, rec.frames[0].dt);
    EXPECT_EQ((std::vector<Kind>{Kind::Pointer, Kind::Button, Kind::Size}), rec.frames[0].before);
    EXPECT_EQ((std::vector<Kind>{Kind::Key, Kind::Click}), rec.frames[0].during);
    EXPECT_EQ(0.03f, rec.frames[1].dt);
    EXPECT_TRUE(rec.frames[1].before.empty() && rec.frames[1].during.empty());
    Screen::setSize(540, 960);
}

TEST_F(Tape, TypingGoesToTheFocusedFieldAndIsKept) {
    Engine eng;
    Scene& scene = eng.loadEmptyScene();
    GameObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<Canvas>();
    auto* in = scene.createObject("Field", &canvas->transform())->addComponent<TextInput>();
    std::vector<std::string> ended;
    in->onEndEdit = [&](const std::string& s) { ended.push_back(s); };
    Recorder rec;
    InputTape::listen(&rec);
    UI::typeText(scene, "lost");  // no field has focus
    in->focus();
    UI::composeText(scene, "ka");
    UI::typeText(scene, "Zo\xC3\xAB");
    EXPECT_EQ("", in->composition) << "typed text replaces the composition";
    UI::editText(scene, TextEdit::Left);
    UI::editText(scene, TextEdit::Backspace);
    UI::editText(scene, TextEdit::End);
    UI::typeText(scene, "!");
    UI::editText(scene, TextEdit::Commit);
    eng.frame(0.01f);
    EXPECT_EQ("Z\xC3\xAB!", in->text);
    EXPECT_FALSE(in->focused);
    EXPECT_EQ(std::vector<std::string>{"Z\xC3\xAB!"}, ended);
    ASSERT_EQ(1u, rec.frames.size());
    EXPECT_EQ(8u, rec.frames[0].before.size()) << "each typing is kept, even with no field focused";
}

}  // namespace
