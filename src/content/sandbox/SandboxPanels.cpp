/*
 * Builds the sandbox editor's whole screen on one canvas and wires it to the manager. Each helper
 * adds one region of controls, stores in the manager the objects and texts it will change later,
 * and subscribes callbacks that call back into it. The berth buttons and the row template are the
 * exceptions: they act on the player's ship and on the manager found at click time. Widgets
 * created later lie over earlier ones, so the order of the calls in BuildSandboxPanels is also the
 * stacking order. Panels that open on demand are built here once and left inactive.
 */
#include "content/sandbox/SandboxPanels.h"

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/SeaScene.h"
#include "content/panels/PanelKit.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/ChartPointer.h"
#include "game/sandbox/HandlerSandbox.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/SandShip.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/PointerEvents.h"
#include "ui/Rect.h"
#include "ui/ScrollContent.h"
#include "ui/Text.h"
#include "ui/TextInput.h"

namespace dm::content {

namespace {

using panel::kBottomCentre;
using panel::kCentre;
using panel::kTopCentre;

// Anchors are fractions of the parent with y upward, so offsets from a top corner have a negative
// y and offsets from a right corner a negative x.
constexpr Vec2 kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};
constexpr Vec2 kButton{150, 50}, kSmall{96, 50}, kWide{200, 54};
constexpr int kFont = 20;
constexpr Color kBoard{0.04f, 0.07f, 0.1f, 0.9f};
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kPlayFace{0.16f, 0.42f, 0.26f, 1};
constexpr Color kWarningBack{0.45f, 0.05f, 0.04f, 0.92f};
constexpr Color kTitle{0.96f, 0.84f, 0.5f, 1};
constexpr Color kFieldBack{0.92f, 0.93f, 0.95f, 1};
constexpr Color kDark{0.05f, 0.05f, 0.05f, 1};
constexpr Color kFileRow{0.85f, 0.87f, 0.9f, 1};
constexpr Color kFileChosen{0.2f, 0.45f, 0.7f, 1};
// The row height comes from the step the manager uses for the list, so the drawn rows and their
// spacing cannot drift apart.
constexpr float kRowHeight = SandMgr::kFileRowStep;

// Bundles the two references the helpers need. It lives on the stack of BuildSandboxPanels, so no
// callback may keep a pointer or reference to the Kit itself; callbacks must hold the manager
// instead.
struct Kit {
    World& world;
    SandMgr& mgr;

    ui::Button& Click(const char* name, ui::Rect& parent, Vec2 size, Vec2 at, std::string caption,
                      std::function<void()> action, Vec2 anchor = kCentre) {
        ui::Button& b =
            panel::PushButton(world, name, parent, size, at, std::move(caption), kFont, anchor);
        // The action is subscribed together with the manager, whatever object it works on.
        panel::OnClick(b, mgr, std::move(action));
        return b;
    }
    // Held: `press` on the press, and the hold ends on the release wherever it comes.
    ui::Button& Hold(const char* name, ui::Rect& parent, Vec2 size, Vec2 at, std::string caption,
                     std::function<void()> press, Vec2 anchor = kBottomCentre) {
        ui::Button& b =
            panel::PushButton(world, name, parent, size, at, std::move(caption), kFont, anchor);
        // A local copy of the pointer is needed: naming the member mgr inside the lambda would
        // capture this, and the Kit is gone by the time the button is released.
        SandMgr* m = &mgr;
        panel::OnHold(b, mgr, std::move(press), [m] { m->ButtonOff(); });
        return b;
    }
    // A plain container that covers its parent: the anchors span both corners and the size adds
    // nothing. Its children can still use the screen's corners as anchors, and the whole set can
    // be shown or hidden through one object.
    ui::Rect& Group(const char* name, ui::Rect& parent) {
        ui::Rect& r = ui::CreateWidget(world, name, &parent);
        r.SetAnchors({0, 0}, {1, 1});
        r.sizeDelta = {0, 0};
        return r;
    }
    // A framed panel that starts hidden. Callers can fill it afterwards, since widgets may be
    // added under an inactive parent.
    ui::Rect& Board(const char* name, ui::Rect& parent, Vec2 size, Vec2 at = {0, 0}) {
        ui::Rect& r = panel::Widget(world, name, parent, size, at);
        panel::Picture(r, "console", kBoard);
        r.gameObject().SetActive(false);
        return r;
    }
};

// PushButton returns just the button, so this fetches the text under it for captions that change
// later.
ui::Text* CaptionOf(ui::Button& b) {
    return b.gameObject().GetComponentInChildren<ui::Text>(true);
}

// The file buttons down the left, the options beside them, and the name field.
void FileButtons(Kit& k, ui::Rect& canvas) {
    SandMgr& m = k.mgr;
    k.Click(
        "File", canvas, kButton, {85, -40}, "FILE", [&m] { m.MenuButtonsOpen(); }, kTopLeft);
    // The set is left active here. FILE itself is a child of the canvas and not of this group, so
    // it stays on screen when the group is hidden.
    ui::Rect& menu = k.Group("MenuButtons", canvas);
    m.menuButtonsSet = &menu.gameObject();
    k.Click(
        "Save", menu, kButton, {85, -110}, "SAVE", [&m] { m.SaveButtopnPress(); }, kTopLeft);
    k.Click(
        "SaveAs", menu, kButton, {85, -165}, "SAVE AS", [&m] { m.SaveAsButtonPress(); }, kTopLeft);
    k.Click(
        "Load", menu, kButton, {85, -220}, "LOAD", [&m] { m.LoadPress(); }, kTopLeft);
    k.Click(
        "New", menu, kButton, {85, -275}, "NEW", [&m] { m.NewPress(); }, kTopLeft);
    k.Click(
        "Options", menu, kButton, {85, -330}, "OPTIONS", [&m] { m.OptionsButtonsOpen(); },
        kTopLeft);

    // Nested in the menu group, so hiding the menu hides the options with it. TARGET 90 shares the
    // height of OPTIONS, -330, and stands 160 to its right.
    ui::Rect& options = k.Group("OptionButtons", menu);
    m.optionButtonsSet = &options.gameObject();
    k.Click(
        "TargetTurn", options, kButton, {245, -330}, "TARGET 90", [&m] { m.TargetRotate(); },
        kTopLeft);
    options.gameObject().SetActive(false);

    // The name of a new layout, typed, then OK; X gives up.
    ui::Rect& field = panel::Widget(k.world, "SaveName", canvas, {400, 54}, m.saveFieldAt, kTopLeft,
                                    {0.25f, 0.5f});
    // The field's pivot is a quarter of the way along its 400 units, so it reaches 100 to the left
    // of saveFieldAt and 300 to the right.
    panel::Picture(field, "console", kBoard);
    // The three parts share the 400 units, measured from the middle: the box covers -187 to 63, OK
    // 71 to 135 and X 144 to 192.
    ui::Rect& box = panel::Widget(k.world, "SaveNameBox", field, {250, 40}, {-62, 0});
    panel::Picture(box, "", kFieldBack);
    // The input sits on the outer field and not on the box, so the manager's saveNameField leads
    // to the object that is shown and hidden. The typed text and the hint lie on the same spot
    // inside the box.
    ui::TextInput& input = field.gameObject().AddComponent<ui::TextInput>();
    input.characterLimit = 24;
    ui::Text& typed =
        panel::Label(k.world, "SaveNameText", box, {236, 40}, {0, 0}, "", kFont, kDark);
    typed.alignment = ui::TextAlignment::MiddleLeft;
    input.textComponent = &typed;
    ui::Text& hint = panel::Label(k.world, "SaveNameHint", box, {236, 40}, {0, 0},
                                  "NAME OF THE LAYOUT", 16, {0.45f, 0.47f, 0.5f, 1});
    input.placeholder = &hint.gameObject();
    k.Click("SaveNameOk", field, {64, 40}, {103, 0}, "OK", [&m] { m.SaveLevel(true); });
    GameObject* fieldObject = &field.gameObject();
    // CancelPress serves the name field, the slot list and the delete question alike, so each X,
    // CANCEL or NO passes the panel it belongs to.
    k.Click("SaveNameCancel", field, {48, 40}, {168, 0}, "X",
            [&m, fieldObject] { m.CancelPress(*fieldObject); });
    m.saveNameField = &input;
    field.gameObject().SetActive(false);
}

// The slot list with its buttons, and the question before a delete.
void LoadPanels(Kit& k, ui::Rect& canvas) {
    SandMgr& m = k.mgr;
    ui::Rect& list = k.Board("LoadList", canvas, {540, 430});
    m.loadCanvas = &list.gameObject();
    panel::Label(k.world, "LoadTitle", list, {500, 44}, {0, 180}, "SAVED LAYOUTS", 26, kTitle);
    ui::Rect& view = panel::Widget(k.world, "LoadView", list, {490, 280}, {0, 10});
    panel::Picture(view, "", {0.8f, 0.82f, 0.85f, 1});
    // Cuts off the rows that scroll out of the 490 × 280 view, which would otherwise run over the
    // title and the buttons.
    view.gameObject().AddComponent<ui::RectMask>();
    ui::Rect& content = ui::CreateWidget(k.world, "LoadContent", &view);
    // The content is as wide as the view and hangs from its top edge. With the pivot at the top, a
    // greater height extends it downward and leaves the first row in place. It starts at height
    // zero because there are no rows yet.
    content.SetAnchors({0, 1}, {1, 1});
    content.pivot = {0.5f, 1};
    content.sizeDelta = {0, 0};
    ui::ScrollContent& scroll = view.gameObject().AddComponent<ui::ScrollContent>();
    scroll.content = &content;
    scroll.horizontal = false;
    m.scrollContent = &content;
    GameObject* listObject = &list.gameObject();
    k.Click("LoadOpen", list, kButton, {-165, -175}, "LOAD", [&m] { m.LoadFile(); });
    k.Click("LoadDelete", list, kButton, {0, -175}, "DELETE", [&m] { m.DeletePress(); });
    k.Click("LoadCancel", list, kButton, {165, -175}, "CANCEL",
            [&m, listObject] { m.CancelPress(*listObject); });

    // Built after the list, so the question lies over it when both are open. Its text is empty
    // until the manager fills it in.
    ui::Rect& ask = k.Board("DeletePanel", canvas, {480, 200});
    m.deletePanel = &ask.gameObject();
    m.deleteText = &panel::Label(k.world, "DeleteText", ask, {440, 90}, {0, 35}, "", 24, kTitle);
    GameObject* askObject = &ask.gameObject();
    k.Click("DeleteYes", ask, kButton, {-90, -55}, "YES", [&m] { m.DeleteFile(); });
    k.Click("DeleteNo", ask, kButton, {90, -55}, "NO",
            [&m, askObject] { m.CancelPress(*askObject); });
}

// One slot of the list: a row to pick, with the layout's name.
Template FileEntryTemplate() {
    return Template("FileEntry", [](World& world) -> GameObject& {
        ui::Rect& row = ui::CreateWidget(world, "FileEntry");
        // The row is anchored to the top middle of its parent and its pivot is its own top edge,
        // so its y offset is simply minus the index times the row step.
        row.SetAnchors({0.5f, 1});
        row.pivot = {0.5f, 1};
        // Three units less than the step, which leaves a thin gap between neighbouring rows.
        row.sizeDelta = {470, kRowHeight - 3};
        panel::Picture(row, "", kFileRow);
        ui::Text& name =
            panel::Label(world, "FileName", row, {450, kRowHeight - 3}, {0, 0}, "", 20, kDark);
        name.alignment = ui::TextAlignment::MiddleLeft;
        ui::Button& pick = row.gameObject().AddComponent<ui::Button>();
        GameObject* entry = &row.gameObject();
        // The template is built without a manager at hand, so the row looks it up when it is
        // clicked and ignores the click if there is none. It passes its own object to say which
        // slot was picked.
        pick.onClick.Subscribe(pick, [entry] {
            if (SandMgr* mgr = SandMgr::Instance()) mgr->fileSelect(*entry);
        });
        return row.gameObject();
    });
}

// What the add button makes, the button itself (press on it and drag the item out) and the
// lock of the chart.
void ItemButtons(Kit& k, ui::Rect& canvas) {
    SandMgr& m = k.mgr;
    // The caption is empty because two labels of the same size lie on the button, one for the
    // block and one for the ship. The ship's starts hidden, so the button first reads BLOCK.
    ui::Button& pick = k.Click(
        "ItemSelect", canvas, kWide, {115, 45}, "", [&m] { m.ItemSelect(); }, kBottomLeft);
    ui::Rect& pickRect = *pick.rect();
    m.blockImage = &panel::Label(k.world, "ItemBlock", pickRect, kWide, {0, 0}, "BLOCK  >", kFont)
                        .gameObject();
    ui::Rect& shipItem = panel::Widget(k.world, "ItemShip", pickRect, kWide, {0, 0});
    m.shipImage = &shipItem.gameObject();
    panel::Picture(shipItem, "", kClear, false);
    m.shipText = &panel::Label(k.world, "ItemShipName", shipItem, kWide, {0, 0}, "", kFont);
    shipItem.gameObject().SetActive(false);

    ui::Rect& add = panel::Widget(k.world, "Add", canvas, kWide, {115, 108}, kBottomLeft);
    m.boxButtonImage = &panel::Picture(add, "button", kPlayFace);
    panel::Label(k.world, "AddCaption", add, kWide, {0, 0}, "ADD  (DRAG OUT)", 18);
    // Raw pointer events are used here instead of a button, because making and dragging an item
    // needs the position on screen. The press creates the item, the drag moves it and the release
    // puts it down, all in one gesture.
    ui::PointerEvents& drag = add.gameObject().AddComponent<ui::PointerEvents>();
    SandMgr* mp = &m;
    drag.onPointerDown.Subscribe(m,
                                 [mp](const ui::PointerEventData& e) { mp->AddBlock(e.position); });
    // The start of the drag is passed on as well, so the item follows from the first movement and
    // does not wait for the next drag event.
    drag.onBeginDrag.Subscribe(
        m, [mp](const ui::PointerEventData& e) { mp->PointerMoved(e.position); });
    drag.onDrag.Subscribe(m, [mp](const ui::PointerEventData& e) { mp->PointerMoved(e.position); });
    drag.onPointerUp.Subscribe(m, [mp](const ui::PointerEventData& e) {
        // The last position is sent before the release, so the item is let go where the pointer
        // was lifted and not where the last drag event left it.
        mp->PointerMoved(e.position);
        mp->PointerReleased();
    });

    ui::Button& lock = k.Click(
        "Lock", canvas, kWide, {115, 171}, SandMgr::lockLabel, [&m] { m.LockPress(); },
        kBottomLeft);
    // The image and the caption are both kept, so the manager can change the look and the wording
    // of the lock as its state changes.
    m.lockImage = lock.GetComponent<ui::Image>();
    m.lockText = CaptionOf(lock);
    m.lockImage->color = {0.5f, 0.5f, 0.5f, 1};
}

// Sizes, turns, delete and STATIC/MOVED of what is chosen.
void EditButtons(Kit& k, ui::Rect& canvas) {
    SandMgr& m = k.mgr;
    // Four columns 106 apart and centred on zero; with buttons 96 wide that leaves gaps of 10.
    // Both rows use them.
    const float x[] = {-159, -53, 53, 159};
    // The argument is a direction, -1 or +1, not an amount. The edit begins on the press and ends
    // through ButtonOff on the release.
    k.Hold("WidthLess", canvas, kSmall, {x[0], 108}, "W -", [&m] { m.ResizeWidth(-1); });
    k.Hold("WidthMore", canvas, kSmall, {x[1], 108}, "W +", [&m] { m.ResizeWidth(1); });
    k.Hold("HeightLess", canvas, kSmall, {x[2], 108}, "H -", [&m] { m.ResizeHeight(-1); });
    k.Hold("HeightMore", canvas, kSmall, {x[3], 108}, "H +", [&m] { m.ResizeHeight(1); });
    k.Hold("TurnLeft", canvas, kSmall, {x[0], 45}, "TURN <", [&m] { m.RotateBlock(-1); });
    k.Hold("TurnRight", canvas, kSmall, {x[1], 45}, "TURN >", [&m] { m.RotateBlock(1); });
    // A plain click, since a delete is done once and has nothing to stop on release.
    k.Click(
        "Delete", canvas, kSmall, {x[2], 45}, "DELETE", [&m] { m.DeleteBlock(); }, kBottomCentre);
    // Its press begins a hold that its release ends, as the other edits.
    ui::Button& moved = k.Hold("Static", canvas, kSmall, {x[3], 45}, SandMgr::staticLabel,
                               [&m] { m.StaticChange(); });
    m.staticButton = &moved.gameObject();
    m.staticImage = moved.GetComponent<ui::Image>();
    m.staticText = CaptionOf(moved);
    // Starts hidden; the manager holds the object so that it can bring the button up.
    moved.gameObject().SetActive(false);
}

// The player's ship: its heading dial, the buttons that turn it, its berthing side.
void ShipButtons(Kit& k, ui::Rect& canvas, SandShip& own) {
    SandMgr& m = k.mgr;
    ui::Rect& dial = panel::Widget(k.world, "Heading", canvas, {96, 96}, {-115, 120}, kBottomRight);
    panel::Picture(dial, "circle", {0.12f, 0.2f, 0.28f, 0.9f}, false);
    ui::Rect& arrow = panel::Widget(k.world, "HeadingArrow", dial, {40, 70}, {0, 0});
    // The arrow is a child centred on the dial, so it can turn over the dial while the dial stays
    // still. The manager gets both, the arrow as an image and the dial as a rectangle.
    m.shipButton = &panel::Picture(arrow, "arrow", {0.95f, 0.95f, 0.9f, 1}, false);
    m.shipButtonBase = &dial;
    k.Hold(
        "HeadingLeft", canvas, kSmall, {-168, 45}, "HDG <", [&m] { m.ShipRotate(-1); },
        kBottomRight);
    k.Hold(
        "HeadingRight", canvas, kSmall, {-62, 45}, "HDG >", [&m] { m.ShipRotate(1); },
        kBottomRight);
    // The callbacks hold this pointer although Click subscribes them with the manager, so the ship
    // must stay alive for as long as the buttons can be pressed.
    SandShip* s = &own;
    // The two berth buttons share one place and one action and differ in their caption. The ship
    // keeps both objects, and neither is hidden here.
    own.portImageButton = &k.Click(
                                "SidePort", canvas, kWide, {-115, 200}, "BERTH: PORT",
                                [s] { s->SideChange(); }, kBottomRight)
                               .gameObject();
    own.stbdImageButton = &k.Click(
                                "SideStbd", canvas, kWide, {-115, 200}, "BERTH: STBD",
                                [s] { s->SideChange(); }, kBottomRight)
                               .gameObject();
}

}  // namespace

// The manager's mainCamera must be set before this call, because it is copied into the pan surface
// below. The manager and the ship are captured by the callbacks and must outlive the canvas's
// controls.
void BuildSandboxPanels(World& world, ui::Rect& canvas, SandMgr& mgr, SandShip& own) {
    Kit k{world, mgr};
    // Under everything: the chart's items, then the pan surface over them while unlocked.
    ui::Rect& items = k.Group("ChartItems", canvas);
    panel::Picture(items, "", kClear);
    ChartPointer& pointer = items.gameObject().AddComponent<ChartPointer>();
    ui::Rect& surface = k.Group("HandlerCanvas", canvas);
    mgr.handlerCanvas = &panel::Picture(surface, "", kClear);
    HandlerSandbox& pan = surface.gameObject().AddComponent<HandlerSandbox>();
    pan.mainCamera = mgr.mainCamera;
    // The two surfaces refer to each other, so both must exist before either link is set.
    pointer.panner = &pan;
    pan.items = &pointer;

    FileButtons(k, canvas);
    // PLAY and EXIT go through the same call and differ in the scene they name, the sea or the
    // menu.
    ui::Button& play = k.Click(
        "Play", canvas, kButton, {-85, -40}, "PLAY", [&mgr] { mgr.PlayExitPress(kSeaScene); },
        kTopRight);
    play.GetComponent<ui::Image>()->color = kPlayFace;
    k.Click(
        "Exit", canvas, kButton, {-85, -98}, "EXIT", [&mgr] { mgr.PlayExitPress(kMenuScene); },
        kTopRight);
    ItemButtons(k, canvas);
    EditButtons(k, canvas);
    ShipButtons(k, canvas, own);
    LoadPanels(k, canvas);
    mgr.fileNameTemplate = FileEntryTemplate();
    // The colour of an unpicked row is the one the template paints it with, so a row that loses
    // the choice looks like a fresh one again.
    mgr.fileDeselect = kFileRow;
    mgr.fileSelected = kFileChosen;

    ui::Rect& banner =
        panel::Widget(world, "ShipWarning", canvas, {560, 110}, {0, -75}, kTopCentre);
    panel::Picture(banner, "console", kWarningBack, false);
    mgr.warningText = &panel::Label(world, "ShipWarningText", banner, {540, 100}, {0, 0},
                                    SandMgr::areaNotClear, 28);
    mgr.shipWarning = &banner.gameObject();
    banner.gameObject().SetActive(false);

    // Built last and fully opaque, so that it covers every other control on the canvas while it is
    // shown.
    ui::Rect& loading = k.Group("LoadingPanel", canvas);
    panel::Picture(loading, "", {0.02f, 0.04f, 0.06f, 1});
    panel::Label(world, "LoadingText", loading, {600, 80}, {0, 0}, "LOADING...", 40, kTitle);
    mgr.loadPan = &loading.gameObject();
    loading.gameObject().SetActive(false);
}

}  // namespace dm::content
