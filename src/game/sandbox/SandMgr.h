#pragma once
// The sandbox editor (scene 2): a flat chart on which the player lays out blocks, ships that
// lie still (STATIC) or sail (MOVED), the player's own ship with its berthing side, and the
// heading of the target at the chart's centre; the layouts are kept in named slots.
//
// The chart is the plane z = 100 seen from an orthographic camera at z = -100; chart x runs
// right and y up, rotations are about z in degrees, and one chart unit is two metres of the
// level played from it.
//
// The definitions are split by concern: SandMgr.cpp (start, items, selection, the add button,
// lock and the button groups), SandMgrCheck.cpp (the area check and the warning banner) and
// SandMgrFiles.cpp (the slots: save, save as, list, load, delete, new, leaving).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/Template.h"
#include "game/state/Keys.h"
#include "game/state/SaveSand.h"
#include "math/Types.h"
#include "render/Material.h"

namespace dm {

class AudioSource;
class BlockHandler;
class Camera;
class CircleCollider2D;
class MeshRenderer;
class SandShip;
class ShipHandler;
namespace ui {
class Image;
class Rect;
class Text;
class TextInput;
}  // namespace ui

class SandMgr : public Component {
public:
    static constexpr int kSlots = keys::kSandSlots;  // named layouts "0" to "99"
    static constexpr float kFileRowStep = 35;
    static constexpr float kWheelRows = 3;  // rows of the slot list per wheel notch
    static constexpr float kWarningSeconds = 3;
    static constexpr float kHoldDelay = 0.2f;    // before a held button repeats
    static constexpr float kShipKeepOut = 160;   // the player's ship stays outside this square
    static constexpr float kBlockKeepOut = 150;  // a new block stays outside this square
    static constexpr float kNewShipX = -200;     // where a new layout puts the player's ship
    static constexpr float kChartZ = 100;
    static constexpr float kCameraZ = -100;
    static constexpr const char* kTargetLayer = "SandTarget";
    inline static const std::string areaNotClear = "ERROR!\nShip Area Not Clear";
    inline static const std::string noFiles = "No files to load!";
    inline static const std::string noFreeSlot = "All 100 slots are used!\nDelete one to save";
    inline static const std::string noFreeBlock =
        "The chart holds " + std::to_string(SaveSand::kMaxBlocks) + " blocks!\nDelete one to add";
    inline static const std::string noFreeShip =
        "The chart holds " + std::to_string(SaveSand::kMaxShips) + " ships!\nDelete one to add";
    inline static const std::string staticLabel = "STATIC";
    inline static const std::string movedLabel = "MOVED";
    inline static const std::string lockLabel = "LOCK CHART";
    inline static const std::string unlockLabel = "UNLOCK CHART";

    // The live editor; nullptr (and a log line) outside scene 2.
    static SandMgr* Instance();

    // ----- set on the scene object
    Template boxTemplate;                // a block: picture, box collider, BlockHandler
    Ref<GameObject> box, ship;           // the block and the placed ship made last
    std::vector<Template> shipTemplate;  // placed-ship markers by ship type
    Ref<GameObject> optionButtonsSet, menuButtonsSet;
    Ref<GameObject> targetAssy, spriteAssy;
    Ref<GameObject> shipWarning;
    Ref<ui::Text> warningText;
    Ref<GameObject> loadCanvas, deletePanel, loadPan;
    Template fileNameTemplate;  // a list entry: a button with a background and a name
    Ref<ui::Rect> scrollContent;
    Ref<GameObject> staticButton;
    Ref<ui::Image> staticImage;
    Ref<ui::Rect> shipButtonBase;
    Ref<GameObject> blockImage, shipImage;
    Ref<ui::Image> boxButtonImage, shipButton, handlerCanvas, lockImage;
    Ref<ui::TextInput> saveNameField;
    Ref<ui::Text> staticText, shipText, deleteText, lockText;
    std::vector<std::string> shipSprites, shipType;  // picture and name per ship type
    MaterialRef spriteOn, spriteOff;                 // selected / unselected block colour
    Color fileSelected{0.2f, 0.45f, 0.7f, 1}, fileDeselect{0.85f, 0.87f, 0.9f, 1};
    Ref<SandShip> sandShip;
    Ref<CircleCollider2D> shipCollider;
    Ref<MeshRenderer> shipSprite;
    Ref<AudioSource> clickAudio;
    Ref<Camera> mainCamera;
    // The anchors of the name field: asked for by the save and by the save-as button.
    Vec2 saveFieldAt{260, -120}, saveAsFieldAt{260, -175};

    // ----- the editor's state
    std::vector<Ref<BlockHandler>> blockHandlers;
    std::vector<Ref<ShipHandler>> shipHandlers;
    Ref<BlockHandler> activeBlockHandler;
    Ref<ShipHandler> activeShipHandler;
    bool isPressed = false;
    bool isMouseUp = false;
    bool isStatic = true;
    bool shipActive = false;
    bool isLock = false;
    std::int32_t itemInd = 0;
    Vec2 pointerScreen{0, 0};  // the pointer that places or drags, in screen pixels

    // ----- the layout files
    std::vector<std::int32_t> keyList;
    std::vector<Ref<GameObject>> fileList;
    std::int32_t freeNameInd = -1;
    std::int32_t selectedNameInd = 0;
    std::string levelName;
    std::string currentLevelKey;
    SaveSand saveSand;

    // ----- the editor's buttons
    void ItemSelect();
    void AddBlock(Vec2 screenPoint);
    void PointerMoved(Vec2 screenPoint) { pointerScreen = screenPoint; }
    void PointerReleased() { isMouseUp = true; }
    void ResizeWidth(std::int32_t step);
    void ResizeHeight(std::int32_t step);
    void RotateBlock(std::int32_t step);
    void ShipRotate(std::int32_t step);
    void ButtonOff() { isPressed = false; }
    // A press of a held button or the start of a drag. Each hold has its own number, so a
    // routine of an earlier hold never runs on into a later one.
    void BeginHold() {
        isPressed = true;
        ++holdSerial_;
    }
    std::uint32_t holdSerial() const { return holdSerial_; }
    bool Holding(std::uint32_t serial) const { return isPressed && serial == holdSerial_; }
    void TargetRotate();
    void DeleteBlock();
    void StaticChange();
    void LockPress();
    void MenuButtonsOpen();
    void OptionsButtonsOpen();
    bool IsClear();
    void NotClear(bool isNoFiles, Vec3 position);
    // Escape: the open panel closes, or the editor is left for the menu.
    void StepBack();
    // The slot list is open: the wheel scrolls it rather than zooming the chart.
    bool ListOpen() const;
    void ScrollList(float notches);

    // ----- selection, by the items
    void SelectBlock(BlockHandler& block);
    void SelectShip(ShipHandler& ship, bool staticValue);
    void SelectPlayerShip();
    void ClearSelection();
    // The pointer's chart point, through the chart camera.
    Vec2 PointerChart() const { return ScreenToChart(pointerScreen); }
    Vec2 ScreenToChart(Vec2 screenPoint) const;

    // ----- the layout files (SandMgrFiles.cpp)
    void LevelListReset();
    void fileSelect(GameObject& entry);
    void SaveButtopnPress();
    void SaveAsButtonPress();
    void SaveLevel(bool isFirstSave);
    void SaveGeneral();
    void SaveTmp();
    void LoadPress();
    void LoadFile();
    void LoadByKey(const std::string& key);
    void LoadTmp();
    void LoadGeneral(std::string_view text);
    void DeletePress();
    void DeleteFile();
    void NewPress();
    void CancelPress(GameObject& panel);
    void PlayExitPress(std::int32_t sceneInd);

    void Start() override;
    void Update() override;

private:
    Routine AddItem(Ref<GameObject> item, bool isBlock);
    Routine ShipButtonTurn(float step);
    Routine Warning(std::string text);
    void ClearItems();
    BlockHandler& CreateBlock(Vec3 at, float rotation, Vec2 size);
    ShipHandler& CreateShip(std::int32_t type, Vec3 at, float rotation, bool staticValue);
    void ShowStaticButton(bool staticValue);
    void ShowNameField(Vec2 at);
    void HighlightEntry(std::int32_t index, bool on);
    void Click();
    std::int32_t ShipTypes() const { return static_cast<std::int32_t>(shipTemplate.size()); }

    RoutineHandle warning_;
    std::uint32_t holdSerial_ = 0;
};

// A held button's work: the action at once, then, after the hold delay, once a physics step for
// as long as that same press lasts (a later press starts its own).
Routine RepeatWhileHeld(std::function<void()> action);

}  // namespace dm
