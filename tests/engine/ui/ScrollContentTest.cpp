#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UiScene.h"
#include "ui/Button.h"
#include "ui/PointerEvents.h"
#include "ui/ScrollContent.h"

namespace dm {
namespace {

// A 300 × 200 list viewport at the screen's centre (y from 260 to 460) over a 700-high
// content hung from its top, as the saved-layout list is.
struct ListScene : test::UiScene {
    ui::Image& view = Panel("viewport", root(), {300, 200});
    ui::ScrollContent& scroll = view.gameObject().AddComponent<ui::ScrollContent>();
    ui::Rect& content = ui::CreateWidget(world, "content", view.rect());
    std::vector<Vec2> moves;

    ListScene() {
        view.gameObject().AddComponent<ui::RectMask>();
        content.SetAnchors({0, 1}, {1, 1});
        content.pivot = {0.5f, 1};
        content.sizeDelta = {0, 700};
        scroll.content = &content;
        scroll.horizontal = false;
        scroll.onValueChanged.Subscribe([this](Vec2 n) { moves.push_back(n); });
    }
    // An entry of the list, 35 high, its top `top` below the content's top.
    ui::Image& Entry(const char* name, float top) {
        ui::Image& e = Panel(name, content, {300, 35});
        e.rect()->SetAnchors({0.5f, 1});
        e.rect()->pivot = {0.5f, 1};
        e.rect()->anchoredPosition = {0, -top};
        return e;
    }
};

TEST(ScrollContent, DragMovesTheContentWithinItsBounds) {
    struct Case {
        const char* what;
        float dragY;     // pointer travel after the drag has started
        float contentY;  // anchoredPosition.y afterwards
        float normalizedY;
    };
    const std::vector<Case> cases = {
        {"up a little", 100, 100, 0.8f},
        {"up past the end", 900, 500, 0},
        {"down past the top", -50, 0, 1},
        {"sideways only", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScene s;
        EXPECT_FLOAT_EQ(s.scroll.normalizedPosition().y, 1);  // starts at the top
        s.events.PointerDown(0, {640, 300});
        s.events.PointerMove(0, {640, 315});  // past the threshold: the drag starts here
        EXPECT_TRUE(s.scroll.isDragging());
        s.events.PointerMove(0, {700, 315 + c.dragY});
        s.events.PointerUp(0, {700, 315 + c.dragY});
        EXPECT_FALSE(s.scroll.isDragging());
        EXPECT_NEAR(s.content.anchoredPosition.y, c.contentY, 1e-3f);
        EXPECT_EQ(s.content.anchoredPosition.x, 0);  // the list scrolls vertically only
        EXPECT_NEAR(s.scroll.normalizedPosition().y, c.normalizedY, 1e-5f);
        EXPECT_EQ(s.moves.size(), c.contentY != 0 ? 1u : 0u);
    }
}

TEST(ScrollContent, NormalizedPositionPlacesTheContent) {
    ListScene s;
    s.scroll.SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(s.content.anchoredPosition.y, 250, 1e-3f);
    s.scroll.SetNormalizedPosition({0, -3});  // held to the bottom end
    EXPECT_NEAR(s.content.anchoredPosition.y, 500, 1e-3f);
    EXPECT_EQ(s.moves.size(), 2u);

    s.content.sizeDelta = {0, 100};  // shorter than the viewport: it stays at the top
    s.content.anchoredPosition = {0, 0};
    s.Drag({640, 300}, {640, 400});
    EXPECT_NEAR(s.content.anchoredPosition.y, 0, 1e-3f);
}

TEST(ScrollContent, DraggingTheListFromAnEntryCancelsTheEntrysClick) {
    ListScene s;
    int downs = 0, ups = 0, clicks = 0;
    auto& entry = s.Entry("slot 0", 0).gameObject().AddComponent<ui::Button>();
    entry.onPointerDown.Subscribe([&] { ++downs; });
    entry.onPointerUp.Subscribe([&] { ++ups; });
    entry.onClick.Subscribe([&] { ++clicks; });

    s.Tap({640, 440});
    EXPECT_EQ(clicks, 1);

    s.events.PointerDown(0, {640, 440});
    s.events.PointerMove(0, {640, 470});
    EXPECT_EQ(ups, 2);  // released as soon as the list took the drag
    EXPECT_FALSE(entry.isPressed());
    s.events.PointerMove(0, {640, 440});
    s.events.PointerUp(0, {640, 440});  // back over the entry: still no click
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollContent, AnEntryThatListensOnlyToPressesLeavesTheDragToTheList) {
    ListScene s;
    int presses = 0;
    s.Entry("slot 0", 0)
        .gameObject()
        .AddComponent<ui::PointerEvents>()
        .onPointerDown.Subscribe([&](const ui::PointerEventData&) { ++presses; });
    s.Drag({640, 440}, {640, 500});
    EXPECT_EQ(presses, 1);
    EXPECT_GT(s.content.anchoredPosition.y, 0);
}

TEST(ScrollContent, EntriesOutsideTheViewportAreNeitherDrawnNorHit) {
    ListScene s;
    s.Entry("slot 0", 0);
    ui::Image& nine = s.Entry("slot 9", 315);  // its top lies 115 below the viewport
    EXPECT_EQ(s.HitName({640, 440}), "slot 0");
    EXPECT_EQ(s.HitName({640, 130}), "");  // where slot 9 would be seen without the mask
    EXPECT_TRUE(s.canvas.DrawList().back().clip->Contains({640, 300}));
    EXPECT_FALSE(s.canvas.DrawList().back().clip->Contains({640, 130}));
    s.scroll.SetNormalizedPosition({0, 0.5f});  // half-way down it comes into view
    EXPECT_EQ(s.HitName(nine.rect()->screenPosition() - Vec2(0, 10)), "slot 9");
}

}  // namespace
}  // namespace dm
