#pragma once
// Routes the pointer and the keyboard to the widgets of a world. The input layer (and tests)
// feed it pointer downs, moves and ups by pointer id - several touches at once each keep
// their own press - and typed text for the focused field.
//
// It is a service of the world it is made for: World::Service<ui::EventSystem>(), or
// EventSystem::Current() for the live world. The world must outlive it.
//
// What a press hits: the top-most graphic with raycastTarget set under the pointer, in the
// canvases' draw order reversed (later canvases, later siblings and children over parents),
// inside the clip of its RectMask ancestors. Inactive objects and disabled components never
// hit. The routing rules are in PointerEvents.h.

#include <map>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "math/Types.h"
#include "ui/PointerEvents.h"

namespace dm {
class GameObject;
class World;
}  // namespace dm

namespace dm::ui {

class TextInput;

class EventSystem {
public:
    // Pixels a pointer must travel from its press before a drag starts (sliders start at once).
    float dragThreshold = 10;

    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* Current();

    void PointerDown(int pointerId, Vec2 screenPoint);
    void PointerMove(int pointerId, Vec2 screenPoint);
    void PointerUp(int pointerId, Vec2 screenPoint);
    // Releases every press where it is, with no clicks (the window lost the pointer).
    void CancelAll();

    // The object of the top-most raycast target at a screen point, or nullptr.
    GameObject* Raycast(Vec2 screenPoint) const;
    // Every raycast target's object at a screen point, top-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screenPoint) const;
    bool IsPointerOverWidget(Vec2 screenPoint) const { return Raycast(screenPoint) != nullptr; }
    bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }
    // The object that took this pointer's press, or nullptr.
    GameObject* PressTarget(int pointerId) const;

    // Keyboard focus: the one text field that typed text goes to.
    TextInput* focusedInput() const { return focused_.get(); }
    // Moves the focus; the field that had it ends its edit.
    void SetFocus(TextInput* input);
    void InputText(std::string_view typed);
    void Backspace();
    void Submit();

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> pressed;  // takes release and click; cleared when a drag takes over
        Ref<GameObject> dragged;  // takes the drag
    };

    TextInput* LiveFocus();

    World& world_;
    std::map<int, Pointer> pointers_;
    Ref<TextInput> focused_;
};

}  // namespace dm::ui
