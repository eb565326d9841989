/*
 * Edits a UTF-8 string one code point at a time and keeps a label and a placeholder in step with
 * it. Setters, typing and Backspace all pass their result to Assign, which applies the limit,
 * stores, refreshes the display and then notifies. Focus is shared with the EventSystem when the
 * world has one, and EndEdit clears both sides before it raises onEndEdit.
 */
#include "ui/TextInput.h"

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/EventSystem.h"

namespace dm::ui {

namespace {

bool IsContinuation(unsigned char b) {
    // Continuation bytes have the top bits 10, so the helpers below find character starts by
    // skipping them.
    return (b & 0xC0) == 0x80;
}

std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;  // not a lead byte
}

std::size_t CountCharacters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char b : s)
        n += IsContinuation(b) ? 0 : 1;
    return n;
}

// The first `limit` characters of s (all of it when limit is 0).
std::string_view FirstCharacters(std::string_view s, int limit) {
    if (limit <= 0) return s;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(static_cast<unsigned char>(s[i]))) continue;
        // The cut falls where the next character starts, never inside one: "aéb" with limit 2
        // returns 3 bytes, since é takes two.
        if (chars == static_cast<std::size_t>(limit)) return s.substr(0, i);
        ++chars;
    }
    return s;
}

}  // namespace

void TextInput::SetText(std::string_view text) {
    Assign(std::string(text), true);
}
void TextInput::SetTextWithoutNotify(std::string_view text) {
    Assign(std::string(text), false);
}

void TextInput::Assign(std::string text, bool notify) {
    text = std::string(FirstCharacters(text, characterLimit));
    // Compared after the cut, so text that differs only beyond the limit changes nothing and
    // raises nothing.
    if (text == text_) return;
    text_ = std::move(text);
    UpdateDisplay();
    if (notify) {
        const std::string shown = text_;  // a listener may edit the field again
        onValueChanged.Raise(shown);
    }
}

void TextInput::UpdateDisplay() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (GameObject* p = placeholder.get()) p->SetActive(text_.empty());
}

void TextInput::Focus() {
    if (!interactable || !isActiveAndEnabled()) return;
    if (EventSystem* events = world().Service<EventSystem>()) {
        events->SetFocus(this);
    } else {
        focused_ = true;
    }
}

void TextInput::EndEdit() {
    if (!focused_) return;
    // Cleared before SetFocus, so a call that comes back here returns at once and onEndEdit is
    // raised a single time. The check above reads the bare flag, so a hidden field can still end
    // its edit.
    focused_ = false;
    if (EventSystem* events = world().Service<EventSystem>();
        events && events->focusedInput() == this) {
        events->SetFocus(nullptr);
    }
    const std::string edited = text_;
    onEndEdit.Raise(edited);
}

void TextInput::InputText(std::string_view typed) {
    if (!isFocused() || !interactable) return;
    std::string next = text_;
    std::size_t count = CountCharacters(next);
    bool submit = false;
    for (std::size_t i = 0; i < typed.size();) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        const std::size_t len = SequenceLength(lead);
        if (len == 0) {  // a stray byte of a broken sequence
            ++i;
            continue;
        }
        // A sequence cut off at the end of the input is dropped, not kept for the next call.
        if (i + len > typed.size()) break;
        const std::string_view character = typed.substr(i, len);
        i += len;
        if (lead == '\n' || lead == '\r') {
            submit = true;
            break;
        }
        if (lead < 0x20 || lead == 0x7F) continue;  // other control keys type nothing
        // A full field drops the rest, but a line break after it still submits.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) continue;
        next += character;
        ++count;
    }
    // One Assign for the whole input means at most one onValueChanged. It comes before Submit so
    // that onEndEdit carries the new text: "ab\ncd" adds "ab", submits, and drops "cd".
    Assign(std::move(next), true);
    if (submit) Submit();
}

void TextInput::Backspace() {
    if (!isFocused() || !interactable || text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    // Steps back to the lead byte so the whole character goes: in "aé" cut moves from 2 to 1,
    // leaving "a".
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(text_[cut])))
        --cut;
    Assign(text_.substr(0, cut), true);
}

void TextInput::Submit() {
    if (isFocused()) EndEdit();
}

void TextInput::OnPointerDown(const PointerEventData&) {
    if (interactable) Focus();
}

}  // namespace dm::ui
