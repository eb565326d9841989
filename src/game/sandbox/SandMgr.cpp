/*
 * Lets the player edit a sandbox chart: items are placed, selected, resized, turned and deleted
 * here, and Escape and the wheel are polled each frame. A press on the add button creates an item,
 * selects it and starts a routine that moves it with pointerScreen until isMouseUp is set. The
 * held buttons call BeginHold first, which gives the press its own number for the repeating
 * routine to check. Blocks, placed ships and the player's ship share one selection, so the Select
 * methods go through ClearSelection before they mark their own item.
 */
#include "game/sandbox/SandMgr.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Time.h"
#include "core/World.h"
#include "game/sandbox/BlockHandler.h"
#include "game/sandbox/SandShip.h"
#include "game/sandbox/ShipHandler.h"
#include "game/state/GameManager.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/ScrollContent.h"
#include "ui/Text.h"
#include "ui/TextInput.h"

namespace dm {

namespace {

constexpr Color kSpriteIdle{1, 1, 1, 0.5f};
constexpr Color kSpriteChosen{0, 1, 0, 0.75f};
constexpr Color kStaticColour{1, 0, 0, 1};
constexpr Color kMovedColour{0, 0.75f, 0, 1};
constexpr Color kUnlocked{0.5f, 0.5f, 0.5f, 1};
constexpr Color kLocked{1, 1, 1, 1};
constexpr float kTargetTurn = 90;

void Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

// Colours the shared material, so whatever else is drawn with that material changes too. A missing
// renderer or material is skipped.
void Tint(const Ref<MeshRenderer>& r, const Color& c) {
    if (MeshRenderer* m = r.get()) {
        if (MaterialRef mat = m->sharedMaterial()) mat->SetColor(c);
    }
}

// Turns an object about the chart's normal by `degrees` (positive: counter-clockwise).
void TurnAboutZ(Transform& t, float degrees) {
    t.localRotation = glm::angleAxis(glm::radians(degrees), Vec3{0, 0, 1}) * t.localRotation;
}

}  // namespace

// Rounds each coordinate to a multiple of 10. Under the default rounding mode a tie goes to the
// even multiple, so 25 becomes 20 and 35 becomes 40.
Vec2 SnapToGrid(Vec2 p) {
    return {10 * std::nearbyint(p.x / 10), 10 * std::nearbyint(p.y / 10)};
}

SandMgr* SandMgr::Instance() {
    return Singleton<SandMgr>::instance();
}

// Restoring the working copy leaves currentLevelKey empty, so the first save after opening the
// editor asks for a name instead of writing over a slot.
void SandMgr::Start() {
    if (GameManager* gm = GameManager::instance()) gm->BannerHide();
    Time::SetTimeScale(1);
    LevelListReset();
    LoadTmp();
}

void SandMgr::Update() {
    const Input* input = Input::Of(world());
    if (input && input->GetKeyDown(Key::Escape)) StepBack();
    if (input && input->mouseWheel() != 0 && ListOpen()) ScrollList(input->mouseWheel());
    // The heading dial shows the ship's heading however it was turned.
    const SandShip* own = sandShip.get();
    if (ui::Rect* base = shipButtonBase.get(); base && own) {
        base->transform().localRotation = own->transform().localRotation;
    }
}

// Closes one layer per key press, the topmost first. With the delete panel open over the slot
// list, one Escape closes the panel, the next closes the list and a third leaves the editor.
void SandMgr::StepBack() {
    if (ui::TextInput* field = saveNameField.get(); field && field->gameObject().activeSelf()) {
        CancelPress(field->gameObject());
    } else if (GameObject* panel = deletePanel.get(); panel && panel->activeSelf()) {
        CancelPress(*panel);
    } else if (GameObject* list = loadCanvas.get(); list && list->activeSelf()) {
        CancelPress(*list);
    } else {
        PlayExitPress(0);
    }
}

bool SandMgr::ListOpen() const {
    const GameObject* list = loadCanvas.get();
    return list && list->activeInHierarchy();
}

// Turns wheel notches into a change of the normalized position, where 1 stands for the whole
// hidden height. With 20 rows (700 units) in a view of 350, one notch moves 3 * 35 / 350 = 0.3.
void SandMgr::ScrollList(float notches) {
    ui::Rect* content = scrollContent.get();
    ui::Rect* view = content ? content->parentRect() : nullptr;
    ui::ScrollContent* scroll = view ? view->GetComponent<ui::ScrollContent>() : nullptr;
    if (!scroll) return;
    const float hidden = content->size().y - view->size().y;
    // Content that fits its view has nothing to scroll, and returning here also keeps the division
    // below away from zero.
    if (hidden <= 0) return;
    Vec2 n = scroll->normalizedPosition();
    n.y = std::clamp(n.y + notches * kWheelRows * kFileRowStep / hidden, 0.f, 1.f);
    scroll->SetNormalizedPosition(n);
}

// Measures the pointer from the middle of the screen and scales that offset to chart units around
// the camera. On a 720 pixel high screen with an orthographic size of 360, one pixel is one unit,
// so a pointer 100 pixels right of the middle lies at eye.x + 100.
Vec2 SandMgr::ScreenToChart(Vec2 screenPoint) const {
    const Camera* cam = mainCamera.get();
    if (!cam) return screenPoint;
    const ui::Image* surface = handlerCanvas.get();
    const ui::Canvas* canvas = surface ? surface->canvas() : nullptr;
    const Vec2 screen = canvas ? canvas->screenSize : Vec2{1280, 720};
    const Vec3 eye = cam->transform().position();
    // A window with no height shows nothing; the chart point is then the camera's own.
    if (screen.y <= 0) return {eye.x, eye.y};
    // The orthographic size is half the visible height, hence the factor 2. The same scale serves
    // x, as pixels are taken to be square.
    const float unitsPerPixel = 2 * cam->orthographicSize / screen.y;
    return Vec2{eye.x, eye.y} + (screenPoint - screen * 0.5f) * unitsPerPixel;
}

// ----- items

void SandMgr::ItemSelect() {
    Click();
    // Item 0 is the block and items 1 to ShipTypes() are ships, so the cycle has one step more
    // than there are ship types: with three types it runs 0, 1, 2, 3, 0. The ship tables are
    // indexed with itemInd - 1.
    itemInd = ShipTypes() > 0 ? (itemInd + 1) % (ShipTypes() + 1) : 0;
    Show(blockImage, itemInd == 0);
    Show(shipImage, itemInd != 0);
    if (itemInd == 0) return;
    const auto k = static_cast<std::size_t>(itemInd - 1);
    if (ui::Image* picture = shipImage.get() ? shipImage->GetComponent<ui::Image>() : nullptr) {
        if (k < shipSprites.size()) picture->sprite = shipSprites[k];
    }
    if (ui::Text* t = shipText.get(); t && k < shipType.size()) t->text = shipType[k];
}

// Registers the new block but neither selects nor saves it, which is left to AddBlock and
// LoadGeneral. The template has to carry a BlockHandler, because the component is dereferenced
// directly.
BlockHandler& SandMgr::CreateBlock(Vec3 at, float rotation, Vec2 size) {
    GameObject& o = world().Instantiate(boxTemplate);
    box = &o;
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, 0, rotation});
    BlockHandler& block = *o.GetComponent<BlockHandler>();
    block.SetSize(size);
    blockHandlers.emplace_back(&block);
    return block;
}

// The type indexes shipTemplate directly, so callers must pass 0 to ShipTypes() - 1. The ship
// starts deselected, which lets a load create many without touching the selection.
ShipHandler& SandMgr::CreateShip(std::int32_t type, Vec3 at, float rotation, bool staticValue) {
    GameObject& o = world().Instantiate(shipTemplate[static_cast<std::size_t>(type)]);
    // This assigns the member. The reference declared further down has the same name and hides the
    // member for the rest of the function.
    ship = &o;
    o.transform().SetPosition(at);
    o.transform().SetEulerAngles({0, 0, rotation});
    ShipHandler& ship = *o.GetComponent<ShipHandler>();
    ship.shipInd = type;
    ship.isStatic = staticValue;
    ship.Deselect();
    shipHandlers.emplace_back(&ship);
    return ship;
}

void SandMgr::AddBlock(Vec2 screenPoint) {
    Click();
    pointerScreen = screenPoint;
    if (ui::Image* b = boxButtonImage.get()) b->raycastTarget = false;
    const Vec2 at = PointerChart();
    // A layout holds no more than a level can build at once.
    const bool full = itemInd == 0 ? blockHandlers.size() >= SaveSand::kMaxBlocks
                                   : shipHandlers.size() >= SaveSand::kMaxShips;
    if (full) {
        // The running banner is stopped first, or its timer would hide the new message early.
        StopRoutine(warning_);
        warning_ = StartRoutine(Warning(itemInd == 0 ? noFreeBlock : noFreeShip));
        return;
    }
    // The new item is selected before the drag starts, so the resize and turn buttons already
    // apply to it. A ship takes the editor's current isStatic, which StaticChange last set.
    if (itemInd == 0) {
        BlockHandler& block = CreateBlock({at, kChartZ}, 0, {1, 1});
        block.BlockSave();
        SelectBlock(block);
        StartRoutine(AddItem(&block.gameObject(), true));
    } else if (itemInd - 1 < ShipTypes()) {
        ShipHandler& ship = CreateShip(itemInd - 1, {at, kChartZ}, 0, isStatic);
        SelectShip(ship, isStatic);
        StartRoutine(AddItem(&ship.gameObject(), false));
    }
}

// Follows the pointer once a frame until PointerReleased sets isMouseUp. The item is held as a Ref
// and looked up again after each wait, so the drag ends if the item is destroyed meanwhile. Blocks
// move on the grid, ships freely.
Routine SandMgr::AddItem(Ref<GameObject> item, bool isBlock) {
    isMouseUp = false;
    while (!isMouseUp) {
        GameObject* o = item.get();
        if (!o) break;
        const Vec2 p = isBlock ? SnapToGrid(PointerChart()) : PointerChart();
        // A block may enter the band of one axis but not of both. A pointer at (163, 20) puts it
        // at (160, 20); at (144, 20) the snapped point (140, 20) is refused and the block waits at
        // its last place.
        if (!isBlock || std::abs(p.x) >= kBlockKeepOut || std::abs(p.y) >= kBlockKeepOut) {
            o->transform().SetPosition({p, kChartZ});
        }
        co_await next_frame();
    }
    if (ui::Image* b = boxButtonImage.get()) b->raycastTarget = true;
    GameObject* o = item.get();
    if (!isBlock || !o) co_return;
    // Let go inside the square, the block goes to the side of it the pointer was on.
    const Vec2 p = SnapToGrid(PointerChart());
    // The release point is tested, not the block's place. Let go at (40, 90), the block lands at
    // (150, 0); an x of exactly 0 counts as the left side.
    if (std::abs(p.x) < kBlockKeepOut && std::abs(p.y) < kBlockKeepOut) {
        o->transform().SetPosition({p.x > 0 ? kBlockKeepOut : -kBlockKeepOut, 0, kChartZ});
    }
    if (BlockHandler* b = o->GetComponent<BlockHandler>()) {
        b->BlockTouchCheck();
        b->BlockSave();
    }
}

void SandMgr::ResizeWidth(std::int32_t step) {
    BlockHandler* block = activeBlockHandler.get();
    if (!block) return;  // nothing to resize: the button only sounds
    BeginHold();
    block->StartRoutine(block->BlockModify(static_cast<float>(step), BlockHandler::kWidth));
}

void SandMgr::ResizeHeight(std::int32_t step) {
    BlockHandler* block = activeBlockHandler.get();
    if (!block) return;
    BeginHold();
    block->StartRoutine(block->BlockModify(static_cast<float>(step), BlockHandler::kHeight));
}

// ClearSelection leaves at most one of the three selected, so the order of the tests does not
// decide between items. Ships are passed the step with its sign reversed.
void SandMgr::RotateBlock(std::int32_t step) {
    const float s = static_cast<float>(step);
    if (BlockHandler* block = activeBlockHandler.get()) {
        BeginHold();
        block->StartRoutine(block->BlockModify(s, BlockHandler::kTurn));
    } else if (ShipHandler* ship = activeShipHandler.get()) {
        BeginHold();
        ship->StartRoutine(ship->ShipTurn(-s));
    } else if (SandShip* own = sandShip.get(); own && shipActive) {
        BeginHold();
        own->StartRoutine(own->ShipTurn(-s));
    }
}

void SandMgr::ShipRotate(std::int32_t step) {
    BeginHold();
    StartRoutine(ShipButtonTurn(static_cast<float>(step)));
}

// The hold's number is read before the first action, so a release and a new press during the delay
// end this routine instead of prolonging it. A tap shorter than the delay therefore acts once.
Routine RepeatWhileHeld(std::function<void()> action) {
    const SandMgr* start = SandMgr::Instance();
    const std::uint32_t hold = start ? start->holdSerial() : 0;
    action();
    co_await seconds(SandMgr::kHoldDelay);
    for (;;) {
        // The editor is looked up again after each wait, since the scene may have been left in the
        // meantime.
        const SandMgr* mgr = SandMgr::Instance();
        if (!mgr || !mgr->Holding(hold)) break;
        action();
        co_await next_physics_step();
    }
}

// Turns the player's ship whether or not it is selected. A positive step turns it clockwise,
// because TurnAboutZ counts counter-clockwise as positive. ShipRotate calls BeginHold first, so
// the number read here belongs to the current press.
Routine SandMgr::ShipButtonTurn(float step) {
    // The dial follows the ship each frame (Update).
    const auto turn = [this, step] {
        if (SandShip* own = sandShip.get()) TurnAboutZ(own->transform(), -step);
    };
    const std::uint32_t hold = holdSerial_;
    turn();
    co_await seconds(kHoldDelay);
    while (Holding(hold)) {
        turn();
        co_await next_frame();
    }
}

// The target goes a quarter turn clockwise and its picture a quarter turn back, so four presses
// restore both.
void SandMgr::TargetRotate() {
    Click();
    if (GameObject* t = targetAssy.get()) TurnAboutZ(t->transform(), -kTargetTurn);
    if (GameObject* s = spriteAssy.get()) TurnAboutZ(s->transform(), kTargetTurn);
}

// Deletes the selected block or placed ship and then selects the last one left of the same kind,
// so repeated presses work backwards through the list. The player's ship sets neither handler and
// cannot be deleted this way.
void SandMgr::DeleteBlock() {
    Click();
    if (BlockHandler* block = activeBlockHandler.get()) {
        std::erase(blockHandlers, Ref<BlockHandler>(block));
        world().DestroyImmediate(block->gameObject());
        // Cleared before the next selection, so that ClearSelection does not reach for the
        // destroyed block.
        activeBlockHandler = nullptr;
        if (!blockHandlers.empty()) {
            if (BlockHandler* last = blockHandlers.back().get()) SelectBlock(*last);
        }
    } else if (ShipHandler* ship = activeShipHandler.get()) {
        std::erase(shipHandlers, Ref<ShipHandler>(ship));
        world().DestroyImmediate(ship->gameObject());
        activeShipHandler = nullptr;
        if (!shipHandlers.empty() && shipHandlers.back()) {
            ShipHandler& last = *shipHandlers.back();
            SelectShip(last, last.isStatic);
        } else {
            Show(staticButton, false);
        }
    }
}

void SandMgr::StaticChange() {
    Click();
    ShipHandler* ship = activeShipHandler.get();
    if (!ship) return;
    ship->isStatic = !ship->isStatic;
    // The choice is also kept for the editor: the next ship added starts with it.
    isStatic = ship->isStatic;
    SelectShip(*ship, isStatic);
    BeginHold();
}

void SandMgr::LockPress() {
    Click();
    isLock = !isLock;
    // A locked chart surface stops taking pointer hits. The caption names what the next press will
    // do, so it reads as unlock while the chart is locked.
    if (ui::Image* surface = handlerCanvas.get()) surface->raycastTarget = !isLock;
    if (ui::Image* icon = lockImage.get()) icon->color = isLock ? kLocked : kUnlocked;
    if (ui::Text* caption = lockText.get()) caption->text = isLock ? unlockLabel : lockLabel;
}

void SandMgr::MenuButtonsOpen() {
    Click();
    GameObject* menu = menuButtonsSet.get();
    if (!menu) return;
    const bool open = !menu->activeSelf();
    menu->SetActive(open);
    // Closing the menu closes the options with it, so they do not stay on screen alone or reappear
    // at the next opening.
    if (!open) Show(optionButtonsSet, false);
}

void SandMgr::OptionsButtonsOpen() {
    Click();
    if (GameObject* options = optionButtonsSet.get()) options->SetActive(!options->activeSelf());
}

// ----- selection

void SandMgr::ClearSelection() {
    shipActive = false;
    // This also takes away the red that IsClear leaves on the player's ship after a failed check.
    Tint(shipSprite, kSpriteIdle);
    if (BlockHandler* b = activeBlockHandler.get(); b && b->spriteRenderer) {
        b->spriteRenderer->SetSharedMaterial(spriteOff);
    }
    if (ShipHandler* s = activeShipHandler.get()) s->Deselect();
    activeBlockHandler = nullptr;
    activeShipHandler = nullptr;
    Show(staticButton, false);
}

void SandMgr::SelectBlock(BlockHandler& block) {
    ClearSelection();
    activeBlockHandler = &block;
    if (MeshRenderer* r = block.spriteRenderer.get()) r->SetSharedMaterial(spriteOn);
}

// Also serves to refresh the ship that is already selected: StaticChange calls it after flipping
// the flag, and the ship is deselected and marked again with the new value.
void SandMgr::SelectShip(ShipHandler& ship, bool staticValue) {
    ClearSelection();
    activeShipHandler = &ship;
    ship.ActiveSelect(staticValue);
    ShowStaticButton(staticValue);
}

void SandMgr::SelectPlayerShip() {
    ClearSelection();
    shipActive = true;
    Tint(shipSprite, kSpriteChosen);
}

void SandMgr::ShowStaticButton(bool staticValue) {
    Show(staticButton, true);
    if (ui::Image* i = staticImage.get()) i->color = staticValue ? kStaticColour : kMovedColour;
    if (ui::Text* t = staticText.get()) t->text = staticValue ? staticLabel : movedLabel;
}

// The selection goes first, while the handlers it has to unmark still exist. The player's ship and
// the target are not in these lists and stay.
void SandMgr::ClearItems() {
    ClearSelection();
    for (const Ref<BlockHandler>& b : blockHandlers) {
        if (BlockHandler* block = b.get()) world().DestroyImmediate(block->gameObject());
    }
    for (const Ref<ShipHandler>& s : shipHandlers) {
        if (ShipHandler* ship = s.get()) world().DestroyImmediate(ship->gameObject());
    }
    blockHandlers.clear();
    shipHandlers.clear();
}

void SandMgr::Click() {
    if (AudioSource* click = clickAudio.get()) click->Play();
}

}  // namespace dm
