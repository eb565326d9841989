/*
 * Builds console widgets in layers: a placed rect comes first, and pictures, captions and button
 * behaviour are then added as components on its object or on a child rect. Handlers are subscribed
 * under an owning component, and sound sources take their clip from the sound bank by name. The
 * functions keep no state of their own and hand back references to what they create, which the
 * panel builders fill in further or store in their control component.
 */
#include "content/panels/PanelKit.h"

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "content/sounds/Sounds.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Rect.h"
#include "ui/Text.h"

namespace dm::content::panel {

ui::Rect& Widget(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                 Vec2 anchor, Vec2 pivot) {
    ui::Rect& r = ui::CreateWidget(world, std::move(name), &parent);
    // Both anchors share one point, so `sizeDelta` is the widget's full size whatever the parent
    // measures, and `anchoredPosition` runs from that point to the pivot.
    r.SetAnchors(anchor);
    r.pivot = pivot;
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return r;
}

ui::Image& Picture(ui::Rect& rect, std::string sprite, Color color, bool takesPointer) {
    auto& image = rect.gameObject().AddComponent<ui::Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    image.raycastTarget = takesPointer;
    return image;
}

ui::Text& Label(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                std::string caption, int fontSize, Color color, Vec2 anchor) {
    ui::Rect& r = Widget(world, std::move(name), parent, size, position, anchor);
    auto& text = r.gameObject().AddComponent<ui::Text>();
    text.text = std::move(caption);
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = ui::TextAlignment::MiddleCenter;
    return text;
}

ui::Button& PushButton(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                       std::string caption, int fontSize, Vec2 anchor, Vec2 pivot) {
    // `name` is copied here, not moved, because the caption's name is still to be built from it.
    ui::Rect& r = Widget(world, name, parent, size, position, anchor, pivot);
    Picture(r, "button", kButtonFace);
    Label(world, name + "Caption", r, size, {0, 0}, std::move(caption), fontSize);
    return r.gameObject().AddComponent<ui::Button>();
}

void OnHold(ui::Button& button, const Component& owner, std::function<void()> press,
            std::function<void()> release) {
    button.onPointerDown.Subscribe(owner, std::move(press));
    button.onPointerUp.Subscribe(owner, std::move(release));
}

void OnClick(ui::Button& button, const Component& owner, std::function<void()> click) {
    button.onClick.Subscribe(owner, std::move(click));
}

AudioSource& Sound(GameObject& on, std::string_view clip, bool loop, bool playOnAwake) {
    auto& source = on.AddComponent<AudioSource>();
    source.clip = sounds::Clip(clip);
    source.loop = loop;
    source.playOnAwake = playOnAwake;
    return source;
}

ui::Rect& PanelRoot(World& world, std::string name, ui::Rect& parent, Vec2 size, Vec2 position,
                    bool active) {
    ui::Rect& root = Widget(world, std::move(name), parent, size, position, kBottomCentre,
                            kBottomCentre);
    // Applied before the caller adds anything, so an inactive panel is filled while it is switched
    // off.
    root.gameObject().SetActive(active);
    return root;
}

}  // namespace dm::content::panel
