#pragma once
// A one-line text field. A press on it gives it the keyboard focus; typed text, Backspace and
// Submit (Enter) then edit it. It loses the focus on Submit, on a press elsewhere, or when
// another field takes it, and raises onEndEdit each time. A field hidden while focused just
// stops taking keys.
//
// characterLimit counts characters (UTF-8 code points), not bytes.

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Notification.h"
#include "core/Object.h"
#include "ui/PointerEvents.h"
#include "ui/Text.h"

namespace dm::ui {

class TextInput : public Component, public PointerHandler {
public:
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Ref<Text> textComponent;      // shows the text
    Ref<GameObject> placeholder;  // shown while the text is empty
    Notification<const std::string&> onValueChanged;
    Notification<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; onValueChanged when the text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_ && isActiveAndEnabled(); }
    void Focus();
    // Gives the focus up, raising onEndEdit; nothing when not focused.
    void EndEdit();

    // Keyboard input, taken only while focused. A line break in typed text submits.
    void InputText(std::string_view typed);
    void Backspace();
    void Submit();

    void Awake() override { UpdateDisplay(); }
    void Start() override { UpdateDisplay(); }

    bool HandlesPointer(PointerEvent kind) const override { return kind == PointerEvent::Down; }
    void OnPointerDown(const PointerEventData&) override;

private:
    friend class EventSystem;
    void Assign(std::string text, bool notify);
    void UpdateDisplay();

    std::string text_;
    bool focused_ = false;
};

}  // namespace dm::ui
