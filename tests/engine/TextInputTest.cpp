// The one-line text field: typing and editing by code point in UTF-8, what it refuses, its
// limit, and the end of editing by a click elsewhere.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

TEST(TextInputEditing, TypingAndEditingWorkByCodePoint) {
    TextInput in;
    in.characterLimit = 0;
    in.insert("Zo\xc3\xab");  // "Zoë"
    in.insert("\xf0\x9f\x9a\x80");  // a rocket, four bytes
    EXPECT_EQ("Zo\xc3\xab\xf0\x9f\x9a\x80", in.text);
    in.backspace();
    EXPECT_EQ("Zo\xc3\xab", in.text) << "backspace takes the whole emoji";
    in.moveCaret(-1);
    in.insert("e");
    EXPECT_EQ("Zoe\xc3\xab", in.text) << "the caret steps over ë as one";
    in.deleteForward();
    EXPECT_EQ("Zoe", in.text);
    in.caretToStart();
    in.insert("\"");
    in.caretToEnd();
    in.insert("\\\"");
    EXPECT_EQ("\"Zoe\\\"", in.text);
    EXPECT_TRUE(Utf8::valid(in.text));
}

TEST(TextInputEditing, RefusesWhatANameCannotHoldAndStopsAtItsLimit) {
    struct Case {
        std::string typed;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"Ann\nBo", "AnnBo"},                 // line breaks
        {"a\tb\rc", "abc"},                   // tabs and returns
        {"x\xc2\x85y", "xy"},                 // a C1 control (next line)
        {"p\xe2\x80\xa8q", "pq"},             // the line separator
        {"bad\xff\xfe byte", "bad byte"},     // stray bytes
        {"\xc0\xaf", ""},                     // an overlong slash
        {"\xed\xa0\x80z", "z"},               // a lone surrogate
        {"\xe2\x82", ""},                     // a cut-off sequence
    };
    for (const Case& c : cases) {
        TextInput in;
        in.characterLimit = 0;
        in.insert(c.typed);
        EXPECT_EQ(c.kept, in.text) << c.typed;
        EXPECT_TRUE(Utf8::valid(in.text));
    }
    TextInput in;
    in.characterLimit = 4;
    EXPECT_EQ(3u, in.insert("\xc3\xa9\xc3\xa9\xc3\xa9"));
    EXPECT_EQ(1u, in.insert("\xf0\x9f\x9a\x80\xf0\x9f\x9a\x80"));
    EXPECT_EQ(4u, Utf8::codepoints(in.text)) << "the limit counts characters, not bytes";
}

TEST(TextInputFocus, AClickFocusesAndAClickElsewhereEndsTheEditOnce) {
    Engine eng;
    Scene& scene = eng.loadEmptyScene();
    Screen::setSize(1080, 1920);
    GameObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* field = scene.createObject("Field", &canvas->transform());
    auto* in = field->addComponent<TextInput>();
    in->size = Vec2(600, 100);
    std::vector<std::string> ended;
    in->onEndEdit = [&](const std::string& s) { ended.push_back(s); };
    EXPECT_TRUE(UI::dispatchClick(scene, Vec2(540, 960)));
    EXPECT_TRUE(in->focused);
    in->insert("Ann");
    EXPECT_FALSE(UI::dispatchClick(scene, Vec2(20, 20)));
    EXPECT_FALSE(in->focused);
    UI::dispatchClick(scene, Vec2(20, 20));
    EXPECT_EQ(std::vector<std::string>{"Ann"}, ended);
}

}  // namespace
