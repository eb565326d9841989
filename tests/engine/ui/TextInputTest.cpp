/*
 * Taps a text field in a headless scene, types into it through the event system, and compares the
 * field's text, the widget that shows it and the journals of raised events. Each test builds its
 * own FieldScene, whose constructor ties the field to its child widgets and subscribes to both
 * events before anything is typed. Keys land only once a tap has given the field the focus, while
 * text set by code needs none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiScene.h"
#include "ui/TextInput.h"

namespace dm {
namespace {

// The centre of the 1280 × 720 screen, where Panel puts a widget by default, so a tap here lands
// on the field's box.
constexpr Vec2 kField{640, 360};

// A name field at the centre, with its text and placeholder children, and a journal of
// what it raised.
struct FieldScene : test::UiScene {
    // Members are initialised in the order they are declared, and each widget below hangs on this
    // box, so it has to stay first.
    ui::Image& box = Panel("field", root(), {300, 40});
    ui::TextInput& field = box.gameObject().AddComponent<ui::TextInput>();
    ui::Text& shown = Widget("text", *box.rect(), {300, 40}).gameObject().AddComponent<ui::Text>();
    GameObject& placeholder = Widget("placeholder", *box.rect(), {300, 40}).gameObject();
    std::vector<std::string> changes, endings;

    FieldScene() {
        field.textComponent = &shown;
        field.placeholder = &placeholder;
        // Both subscribers capture this, so a FieldScene must stay where it was built and not be
        // copied.
        field.onValueChanged.Subscribe([this](const std::string& t) { changes.push_back(t); });
        field.onEndEdit.Subscribe([this](const std::string& t) { endings.push_back(t); });
    }
};

TEST(TextInput, TypedTextIsCutToTheCharacterLimit) {
    struct Case {
        const char* what;
        int limit;
        std::vector<std::string> typed;
        std::string text;
        bool submitted;
    };
    // In the fourth row the first stroke brings two characters in four bytes. That leaves room for
    // one more, so ü is kept and ß dropped; a limit counted in bytes would have split the ö.
    const std::vector<Case> cases = {
        {"cut at the limit", 5, {"Harbour"}, "Harbo", false},
        {"no limit", 0, {"Harbour"}, "Harbour", false},
        {"several strokes", 4, {"Ha", "rb", "our"}, "Harb", false},
        {"characters, not bytes", 3, {"äö", "üß"}, "äöü", false},
        {"control keys type nothing", 4, {"ab\tc\x7f"}, "abc", false},
        {"a line break submits", 0, {"ab\ncd"}, "ab", true},
        {"a full field still submits", 2, {"abc\r"}, "ab", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldScene s;
        s.field.characterLimit = c.limit;
        s.Tap(kField);
        ASSERT_TRUE(s.field.isFocused());
        for (const std::string& t : c.typed)
            s.events.InputText(t);
        EXPECT_EQ(s.field.text(), c.text);
        EXPECT_EQ(s.shown.text, c.text);
        // A submit shows in two ways: the field gives up the focus and raises onEndEdit once.
        EXPECT_EQ(s.field.isFocused(), !c.submitted);
        EXPECT_EQ(s.endings.size(), c.submitted ? 1u : 0u);
    }
}

TEST(TextInput, BackspaceRemovesWholeCharactersAndChangesAreRaisedOnce) {
    FieldScene s;
    s.field.characterLimit = 5;
    s.Tap(kField);
    s.events.InputText("Harb");
    s.events.InputText("ü");
    s.events.InputText("x");  // full: nothing changes, nothing raised
    EXPECT_EQ(s.field.text(), "Harbü");
    s.events.Backspace();
    EXPECT_EQ(s.field.text(), "Harb");
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Harb", "Harbü", "Harb"}));
    for (int i = 0; i < 6; ++i)
        s.events.Backspace();  // past the start
    EXPECT_EQ(s.field.text(), "");
    // Three changes came before the loop. Its first four presses remove "Harb" one character at a
    // time, and the two on the empty field raise nothing: 3 + 4 = 7.
    EXPECT_EQ(s.changes.size(), 7u);
    EXPECT_TRUE(s.placeholder.activeSelf());
}

TEST(TextInput, KeysReachOnlyTheFocusedField) {
    FieldScene s;
    s.events.InputText("ignored");
    // This call goes round the event system, so the field itself has to refuse text while it is
    // not focused.
    s.field.InputText("ignored too");
    EXPECT_EQ(s.field.text(), "");

    s.Tap(kField);
    s.events.InputText("Quay");
    s.events.Submit();
    EXPECT_EQ(s.endings, (std::vector<std::string>{"Quay"}));
    EXPECT_FALSE(s.field.isFocused());
    s.events.InputText("more");
    EXPECT_EQ(s.field.text(), "Quay");
}

TEST(TextInput, PressingElsewhereEndsTheEdit) {
    FieldScene s;
    // Centred at y 460, this panel spans 440 to 480, clear of the first field at 340 to 380.
    ui::Image& other = s.Panel("other", s.root(), {300, 40}, {0, 100});
    ui::TextInput& second = other.gameObject().AddComponent<ui::TextInput>();

    s.Tap(kField);
    s.Tap(kField);  // pressing the focused field keeps it
    EXPECT_TRUE(s.endings.empty());
    s.Tap({640, 460});  // the other field takes the focus
    EXPECT_EQ(s.endings.size(), 1u);
    EXPECT_TRUE(second.isFocused());
    EXPECT_EQ(s.events.focusedInput(), &second);
    s.Tap({50, 50});  // empty screen: nobody is focused
    EXPECT_EQ(s.events.focusedInput(), nullptr);
    EXPECT_FALSE(second.isFocused());
}

TEST(TextInput, HiddenWhileFocusedStopsTakingKeys) {
    FieldScene s;
    s.Tap(kField);
    s.box.gameObject().SetActive(false);
    s.events.InputText("lost");
    EXPECT_EQ(s.events.focusedInput(), nullptr);
    s.box.gameObject().SetActive(true);
    s.events.InputText("lost");
    EXPECT_EQ(s.field.text(), "");
    // Hiding drops the focus without raising onEndEdit, and showing the field again does not give
    // the focus back.
    EXPECT_TRUE(s.endings.empty());
}

TEST(TextInput, TextSetByCodeKeepsTheLimitAndTheDisplay) {
    FieldScene s;
    s.field.characterLimit = 3;
    s.field.SetText("Süderhafen");  // three characters, four bytes
    EXPECT_EQ(s.field.text(), "Süd");
    EXPECT_EQ(s.shown.text, "Süd");
    EXPECT_FALSE(s.placeholder.activeSelf());
    s.field.SetTextWithoutNotify("");
    EXPECT_TRUE(s.placeholder.activeSelf());
    // Clearing without notice updated the placeholder but left no entry here.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"Süd"}));
}

}  // namespace
}  // namespace dm
