// The layout files: the slots "0" to "99", the working copy "Tmp", and leaving the editor.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameObject.h"
#include "core/World.h"
#include "game/sandbox/BlockHandler.h"
#include "game/sandbox/SandMgr.h"
#include "game/sandbox/SandShip.h"
#include "game/sandbox/ShipHandler.h"
#include "game/state/GameManager.h"
#include "game/state/Keys.h"
#include "game/state/Prefs.h"
#include "render/Camera.h"
#include "store/Json.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"
#include "ui/TextInput.h"

namespace dm {

namespace {

constexpr Color kTextOnDeselect{0, 0, 0, 1};
constexpr Color kTextOnSelected{1, 1, 1, 1};
constexpr int kMenuScene = 0;

// Every stored integer: rounded to the nearest, halves to even.
std::int32_t Encode(float v) {
    // Halves go to the even neighbour under the default rounding mode: 12.5 is stored as 12 and
    // 13.5 as 14.
    return static_cast<std::int32_t>(std::nearbyint(v));
}

float TurnOf(const Transform& t) {
    return t.eulerAngles().z;
}

void SetTurn(Transform& t, float degrees) {
    t.SetEulerAngles({0, 0, degrees});
}

// The name a list entry shows for a slot: the layout's own, or the slot's when it has none.
std::string EntryName(std::int32_t slot) {
    SaveSand record;
    FromJson(Prefs::GetString(keys::SandSlot(slot), ""), record);
    // A record without a name in slot 7 is listed as "SLOT 7".
    return record.fileName.empty() ? "SLOT " + std::to_string(slot) : record.fileName;
}

}  // namespace

// Rescans the store and rebuilds the rows, so it has to run after a slot is added or removed. Row
// k of fileList shows slot keyList[k], and the two lists must keep the same order. With slots 0, 1
// and 3 stored, keyList is {0, 1, 3}, freeNameInd is 2, the rows sit at 0, -35 and -70, and the
// content is 105 high.
void SandMgr::LevelListReset() {
    freeNameInd = -1;
    keyList.clear();
    for (std::int32_t i = 0; i < kSlots; ++i) {
        const bool stored = Prefs::HasKey(keys::SandSlot(i));
        // Keeps the lowest free slot; -1 after the loop means that all are taken.
        if (freeNameInd == -1 && !stored) freeNameInd = i;
        if (stored) keyList.push_back(i);
    }
    for (const Ref<GameObject>& entry : fileList) {
        if (GameObject* e = entry.get()) world().DestroyImmediate(*e);
    }
    fileList.clear();
    ui::Rect* content = scrollContent.get();
    if (!content || !fileNameTemplate) return;
    for (std::size_t k = 0; k < keyList.size(); ++k) {
        GameObject& entry = world().Instantiate(fileNameTemplate, &content->transform());
        entry.transform().localScale = {1, 1, 1};
        if (ui::Rect* r = entry.GetComponent<ui::Rect>()) {
            r->anchoredPosition = {0, -kFileRowStep * static_cast<float>(k)};
        }
        if (ui::Text* t = entry.GetComponentInChildren<ui::Text>(true))
            t->text = EntryName(keyList[k]);
        fileList.emplace_back(&entry);
    }
    content->sizeDelta.y = kFileRowStep * static_cast<float>(keyList.size());
}

// An index outside the list is ignored, so callers may pass a selectedNameInd left over from a
// longer list or from an empty one.
void SandMgr::HighlightEntry(std::int32_t index, bool on) {
    if (index < 0 || index >= static_cast<std::int32_t>(fileList.size())) return;
    GameObject* entry = fileList[static_cast<std::size_t>(index)].get();
    if (!entry) return;
    if (ui::Image* back = entry->GetComponent<ui::Image>())
        back->color = on ? fileSelected : fileDeselect;
    if (ui::Text* t = entry->GetComponentInChildren<ui::Text>(true)) {
        t->color = on ? kTextOnSelected : kTextOnDeselect;
    }
}

// The row's place in fileList is also its place in keyList, so LoadFile and DeleteFile can use
// selectedNameInd to find the slot.
void SandMgr::fileSelect(GameObject& entry) {
    HighlightEntry(selectedNameInd, false);
    const auto at = std::find(fileList.begin(), fileList.end(), Ref<GameObject>(&entry));
    if (at == fileList.end()) return;
    selectedNameInd = static_cast<std::int32_t>(at - fileList.begin());
    HighlightEntry(selectedNameInd, true);
}

// ----- saving

void SandMgr::ShowNameField(Vec2 at) {
    ui::TextInput* field = saveNameField.get();
    if (!field) return;
    if (freeNameInd < 0) {
        // Every slot is taken: say so rather than ask for a name that has nowhere to go.
        StopRoutine(warning_);
        warning_ = StartRoutine(Warning(noFreeSlot));
        return;
    }
    // The field is only opened here; nothing is stored until SaveLevel(true) reads the name from
    // it.
    if (ui::Rect* r = field->GetComponent<ui::Rect>()) r->anchoredPosition = at;
    field->gameObject().SetActive(true);
    field->Focus();
}

// An unclear chart is refused before a name is asked for. Otherwise a layout that already has a
// slot is written over it without a question.
void SandMgr::SaveButtopnPress() {
    Click();
    if (!IsClear()) return;
    const GameManager* gm = GameManager::instance();
    // No slot is current when nothing was saved or loaded in this visit: ask for a name too,
    // rather than store under an empty key.
    if ((gm && gm->isFirstSave) || currentLevelKey.empty()) {
        ShowNameField(saveFieldAt);
    } else {
        SaveLevel(false);
    }
}

// Asks for a name even when a slot is current. The layout then goes to a free slot, which becomes
// the current one, and the earlier slot keeps its content.
void SandMgr::SaveAsButtonPress() {
    Click();
    if (!IsClear()) return;
    ShowNameField(saveAsFieldAt);
}

// A first save takes the name from the field and the slot from freeNameInd; a later one reuses
// levelName and currentLevelKey. Both leave without writing when there is no slot to write to.
void SandMgr::SaveLevel(bool isFirstSave) {
    // Starts from a fresh record, because SaveGeneral leaves the ship and target values alone when
    // their objects are absent.
    saveSand = SaveSand{};
    ui::TextInput* field = saveNameField.get();
    if (isFirstSave) {
        if (freeNameInd < 0) {
            ShowNameField(saveFieldAt);  // the warning, and nothing written
            return;
        }
        levelName = field ? field->text() : std::string{};
        currentLevelKey = keys::SandSlot(freeNameInd);
    } else if (currentLevelKey.empty()) {
        ShowNameField(saveFieldAt);
        return;
    }
    saveSand.fileName = levelName;
    SaveGeneral();
    Prefs::SetString(currentLevelKey, ToJson(saveSand));
    if (field) {
        field->EndEdit();
        field->SetTextWithoutNotify("");
        field->gameObject().SetActive(false);
    }
    // Runs after the write, so that the scan finds the new slot. Without it freeNameInd would
    // still name the slot just used, and the next first save would overwrite it. Saving over a
    // slot changes neither its name nor its row.
    if (isFirstSave) LevelListReset();
    if (GameManager* gm = GameManager::instance()) gm->isFirstSave = false;
}

// Turns the chart into whole numbers, five per block and five per placed ship, in the order
// LoadGeneral reads them. Positions lose their fraction: a ship at 12.4 comes back at 12. Handlers
// whose object is gone are skipped.
void SandMgr::SaveGeneral() {
    if (const SandShip* own = sandShip.get()) {
        const Vec3 p = own->transform().position();
        saveSand.shipValues = {Encode(p.x), Encode(p.y), Encode(TurnOf(own->transform()))};
    }
    if (const GameObject* target = targetAssy.get()) {
        saveSand.targetEuler = Encode(TurnOf(target->transform()));
    }
    saveSand.blocks.clear();
    for (const Ref<BlockHandler>& b : blockHandlers) {
        const BlockHandler* block = b.get();
        if (!block) continue;
        const Vec3 p = block->transform().position();
        const Vec2 size = block->size();
        // Sizes are stored in tenths to keep one decimal. A block of 1.5 by 3 at (160, -20) turned
        // by 90 becomes 160, -20, 15, 30, 90.
        saveSand.blocks.insert(saveSand.blocks.end(),
                               {Encode(p.x), Encode(p.y), Encode(size.x * 10), Encode(size.y * 10),
                                Encode(TurnOf(block->transform()))});
    }
    saveSand.ships.clear();
    for (const Ref<ShipHandler>& s : shipHandlers) {
        const ShipHandler* ship = s.get();
        if (!ship) continue;
        const Vec3 p = ship->transform().position();
        saveSand.ships.insert(
            saveSand.ships.end(),
            {Encode(p.x), Encode(p.y), Encode(TurnOf(ship->transform())), ship->shipInd,
             ship->isStatic ? SaveSand::kStatic : SaveSand::kMoved});
    }
}

// Writes under its own key and leaves levelName and currentLevelKey alone, so the named slots are
// not affected.
void SandMgr::SaveTmp() {
    saveSand = SaveSand{};
    saveSand.fileName = std::string(SaveSand::kTmpName);
    SaveGeneral();
    Prefs::SetString(keys::kTmp, ToJson(saveSand));
}

// ----- loading

void SandMgr::LoadPress() {
    Click();
    if (keyList.empty()) {
        // With the first argument true, the banner reports that there are no files and the
        // position is not used.
        NotClear(true, {});
        return;
    }
    if (GameObject* list = loadCanvas.get()) list->SetActive(true);
    // The old row is unmarked before the index changes; the list then opens with its first row
    // chosen.
    HighlightEntry(selectedNameInd, false);
    selectedNameInd = 0;
    HighlightEntry(selectedNameInd, true);
}

void SandMgr::LoadFile() {
    Click();
    if (!keyList.empty()) {
        selectedNameInd =
            std::clamp(selectedNameInd, 0, static_cast<std::int32_t>(keyList.size()) - 1);
        LoadByKey(keys::SandSlot(keyList[static_cast<std::size_t>(selectedNameInd)]));
    }
    if (GameObject* list = loadCanvas.get()) list->SetActive(false);
}

// Makes the slot the current one, so that the next plain save writes back to it. An unknown key
// changes nothing.
void SandMgr::LoadByKey(const std::string& key) {
    if (!Prefs::HasKey(key)) return;
    if (GameManager* gm = GameManager::instance()) gm->isFirstSave = false;
    currentLevelKey = key;
    LoadGeneral(Prefs::GetString(key, ""));
    // A save over this slot keeps its name.
    levelName = saveSand.fileName;
}

// Sets no current slot, unlike LoadByKey: the working copy comes back as a layout without a slot.
void SandMgr::LoadTmp() {
    if (Prefs::HasKey(keys::kTmp)) LoadGeneral(Prefs::GetString(keys::kTmp, ""));
}

// Replaces the whole chart with the record in the text. The player's ship and the target are moved
// in place, while blocks and placed ships are destroyed and created anew. In shipValues, z holds
// the heading, not a depth.
void SandMgr::LoadGeneral(std::string_view text) {
    saveSand = ReadSaveSand(text, ShipTypes(), "SandMgr");
    const Vec3Int own = saveSand.shipValues;
    const auto turn = static_cast<float>(own.z);
    if (SandShip* marker = sandShip.get()) {
        marker->transform().SetPosition(
            {static_cast<float>(own.x), static_cast<float>(own.y), kChartZ});
        SetTurn(marker->transform(), turn);
    }
    if (ui::Rect* base = shipButtonBase.get()) base->transform().SetLocalEulerAngles({0, 0, turn});
    if (GameObject* target = targetAssy.get()) {
        SetTurn(target->transform(), static_cast<float>(saveSand.targetEuler));
        // The target's picture keeps its own way up on the screen.
        if (GameObject* picture = spriteAssy.get()) SetTurn(picture->transform(), 0);
    }

    // The old items must go before the new ones are created, as both use the same lists.
    ClearItems();
    const std::vector<std::int32_t>& blocks = saveSand.blocks;
    // Stops at the last full group, so leftover values at the end are not read. Adding to i,
    // rather than subtracting from the size, avoids unsigned wraparound when the list is empty.
    for (std::size_t i = 0; i + SaveSand::kGroup <= blocks.size(); i += SaveSand::kGroup) {
        BlockHandler& block = CreateBlock(
            {static_cast<float>(blocks[i]), static_cast<float>(blocks[i + 1]), kChartZ},
            static_cast<float>(blocks[i + 4]),
            {static_cast<float>(blocks[i + 2]) / 10, static_cast<float>(blocks[i + 3]) / 10});
        block.BlockSave();
    }
    const std::vector<std::int32_t>& ships = saveSand.ships;
    for (std::size_t i = 0; i + SaveSand::kGroup <= ships.size(); i += SaveSand::kGroup) {
        // The type comes fourth in a ship's group, after x, y and the turn; the static flag is
        // last.
        CreateShip(ships[i + 3],
                   {static_cast<float>(ships[i]), static_cast<float>(ships[i + 1]), kChartZ},
                   static_cast<float>(ships[i + 2]), ships[i + 4] == SaveSand::kStatic);
    }
    ClearSelection();
}

// ----- deleting, a new layout, leaving

void SandMgr::DeletePress() {
    Click();
    if (keyList.empty()) return;
    // The list may have become shorter since the row was chosen, so the index is brought back into
    // range before it is used.
    selectedNameInd = std::clamp(selectedNameInd, 0, static_cast<std::int32_t>(keyList.size()) - 1);
    if (ui::Text* t = deleteText.get()) {
        t->text =
            "DELETE \"" + EntryName(keyList[static_cast<std::size_t>(selectedNameInd)]) + "\"?";
    }
    if (GameObject* panel = deletePanel.get()) panel->SetActive(true);
}

// Removes the chosen slot from the store but leaves the chart as it is. The key is copied first,
// because LevelListReset rebuilds keyList.
void SandMgr::DeleteFile() {
    Click();
    // Nothing to delete when the list is empty (a second tap, say): only the panel goes.
    if (!keyList.empty()) {
        selectedNameInd =
            std::clamp(selectedNameInd, 0, static_cast<std::int32_t>(keyList.size()) - 1);
        const std::string key = keys::SandSlot(keyList[static_cast<std::size_t>(selectedNameInd)]);
        if (Prefs::HasKey(key)) Prefs::DeleteKey(key);
        // The layout on the chart has lost its slot, so the next save must ask for a name rather
        // than bring the deleted slot back.
        if (key == currentLevelKey) {
            if (GameManager* gm = GameManager::instance()) gm->isFirstSave = true;
            currentLevelKey.clear();
        }
        LevelListReset();
    }
    if (GameObject* panel = deletePanel.get()) panel->SetActive(false);
    if (keyList.empty()) {
        if (GameObject* list = loadCanvas.get()) list->SetActive(false);
        selectedNameInd = 0;
        return;
    }
    // The index stays, so the row that moved up is chosen next. From slots {0, 1, 3}, deleting
    // index 1 selects slot 3; deleting index 2 falls back to index 1. The rows were just rebuilt,
    // so the highlight has to be set again.
    selectedNameInd = std::clamp(selectedNameInd, 0, static_cast<std::int32_t>(keyList.size()) - 1);
    HighlightEntry(selectedNameInd, true);
}

void SandMgr::NewPress() {
    Click();
    ClearItems();
    if (SandShip* marker = sandShip.get()) {
        // At x = -200 the ship starts outside the 160 unit keep-out square around the centre.
        marker->transform().SetPosition({kNewShipX, 0, kChartZ});
    }
    if (Camera* cam = mainCamera.get()) cam->transform().SetPosition({0, 0, kCameraZ});
    if (GameManager* gm = GameManager::instance()) gm->isFirstSave = true;
}

// Serves the name field, the delete panel and the slot list alike. When the panel is a text field,
// what was typed is dropped, so the next opening starts empty.
void SandMgr::CancelPress(GameObject& panel) {
    Click();
    if (ui::TextInput* field = panel.GetComponent<ui::TextInput>()) {
        field->EndEdit();
        field->SetTextWithoutNotify("");
    }
    panel.SetActive(false);
}

// The working copy is written before the area check, so a layout that is refused for play is still
// kept. Leaving for the menu skips the check. LoadTmp restores the copy when the editor starts
// again.
void SandMgr::PlayExitPress(std::int32_t sceneInd) {
    Click();
    SaveTmp();
    if (sceneInd != kMenuScene) {
        if (!IsClear()) return;
        if (GameObject* loading = loadPan.get()) loading->SetActive(true);
        if (GameManager* gm = GameManager::instance()) {
            // The flags are set before the scene change is requested, and only once the area check
            // has passed.
            gm->isSandBox = true;
            gm->departure = false;
        }
    }
    world().LoadScene(sceneInd);
}

}  // namespace dm
