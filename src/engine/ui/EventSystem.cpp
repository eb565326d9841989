/*
 * Turns pointer downs, moves and ups into handler calls, and typed text into calls on the focused
 * field. A down raycasts once and stores in pointers_ which object takes the press and which the
 * drag; later events go to those objects wherever the pointer is, and only the click test raycasts
 * again. Handlers may call back into this class, so events are sent from copies of the data, and a
 * pointer still in use is looked up again after a send.
 */
#include "ui/EventSystem.h"

#include <initializer_list>

#include "core/GameObject.h"
#include "core/World.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/TextInput.h"

namespace dm::ui {

namespace {

constexpr std::initializer_list<PointerEvent> kPressKinds = {PointerEvent::Down, PointerEvent::Up,
                                                             PointerEvent::Click};
constexpr std::initializer_list<PointerEvent> kDragKinds = {
    PointerEvent::BeginDrag, PointerEvent::Drag, PointerEvent::EndDrag};

template <class Visit>
void ForEachHandler(const GameObject& o, Visit visit) {
    for (const auto& c : o.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<PointerHandler*>(c.get())) visit(*h);
    }
}

bool Handles(const GameObject& o, std::initializer_list<PointerEvent> kinds) {
    bool found = false;
    ForEachHandler(o, [&](PointerHandler& h) {
        for (PointerEvent k : kinds)
            found = found || h.HandlesPointer(k);
    });
    return found;
}

bool DragsAtOnce(const GameObject& o) {
    bool atOnce = false;
    ForEachHandler(o, [&](PointerHandler& h) {
        // Asking HandlesPointer first keeps a handler that takes no drags at present from waiving
        // the threshold for the others on its object.
        atOnce = atOnce || (h.HandlesPointer(PointerEvent::Drag) && h.DragsAtOnce());
    });
    return atOnce;
}

// The hit object or its nearest ancestor that answers one of these kinds.
GameObject* FindHandler(GameObject* hit, std::initializer_list<PointerEvent> kinds) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        if (Handles(t->gameObject(), kinds)) return &t->gameObject();
    }
    return nullptr;
}

void Send(GameObject* target, PointerEvent kind, const PointerEventData& e) {
    if (!target || !target->IsAlive()) return;
    // A handler may add or remove components of its object; hold on to the ones there now.
    std::vector<Ref<Component>> present;
    for (const auto& c : target->components()) {
        if (c->IsAlive()) present.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : present) {
        // Read again just before its call, since an earlier handler may have destroyed or disabled
        // this component. Components added during the loop are not in the list and miss this
        // event.
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        // FindHandler picks an object that answers at least one kind of a group, so a handler
        // chosen for its clicks may still decline Down or Up here.
        if (!h || !h->HandlesPointer(kind)) continue;
        switch (kind) {
            case PointerEvent::Down:
                h->OnPointerDown(e);
                break;
            case PointerEvent::Up:
                h->OnPointerUp(e);
                break;
            case PointerEvent::Click:
                h->OnPointerClick(e);
                break;
            case PointerEvent::BeginDrag:
                h->OnBeginDrag(e);
                break;
            case PointerEvent::Drag:
                h->OnDrag(e);
                break;
            case PointerEvent::EndDrag:
                h->OnEndDrag(e);
                break;
        }
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    world_.ProvideService<EventSystem>(this);
}

EventSystem::~EventSystem() {
    // If another system has since been registered for this world, it stays in place.
    if (world_.Service<EventSystem>() == this) world_.ProvideService<EventSystem>(nullptr);
}

EventSystem* EventSystem::Current() {
    World* w = World::CurrentOrNull();
    return w ? w->Service<EventSystem>() : nullptr;
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<GameObject*> hits;
    const std::vector<Canvas*> canvases = Canvas::InDrawOrder(world_);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<DrawItem> items = (*c)->DrawList();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->clip && !it->clip->Contains(screenPoint)) continue;
            if (!it->graphic->HitsScreenPoint(screenPoint)) continue;
            GameObject* o = &it->graphic->gameObject();
            // Collect adds an object's graphics one after another, before its children's, so
            // comparing with the last hit is enough to list an object once.
            if (hits.empty() || hits.back() != o) hits.push_back(o);
        }
    }
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) const {
    const std::vector<GameObject*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

GameObject* EventSystem::PressTarget(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

void EventSystem::PointerDown(int pointerId, Vec2 screenPoint) {
    // A down without its up (a lost event) releases the old press first.
    if (pointers_.contains(pointerId)) PointerUp(pointerId, screenPoint);

    Pointer p;
    p.data.pointerId = pointerId;
    p.data.position = screenPoint;
    p.data.pressPosition = screenPoint;
    // One raycast serves both searches, yet they may end at different ancestors: a button takes
    // the press while the list around it takes the drag. Either may be null; the pointer is still
    // recorded, so IsPointerDown holds over empty space too.
    GameObject* hit = Raycast(screenPoint);
    p.pressed = FindHandler(hit, kPressKinds);
    p.dragged = FindHandler(hit, kDragKinds);

    // A press anywhere but on the focused field ends its edit.
    if (TextInput* f = LiveFocus(); f && &f->gameObject() != p.pressed.get()) f->EndEdit();

    GameObject* pressed = p.pressed.get();
    const PointerEventData data = p.data;
    // Stored before Down is sent, so a handler that asks for or cancels this press finds it. The
    // target and data are copied first because p is moved from here.
    pointers_[pointerId] = std::move(p);
    Send(pressed, PointerEvent::Down, data);
}

void EventSystem::PointerMove(int pointerId, Vec2 screenPoint) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;  // hovering: nothing listens to it
    Pointer& p = it->second;
    const Vec2 delta = screenPoint - p.data.position;
    // This also keeps the move made by PointerUp from sending an empty drag when the release is
    // where the pointer already was.
    if (delta == Vec2(0, 0)) return;
    p.data.delta = delta;
    p.data.position = screenPoint;
    GameObject* dragged = p.dragged.get();
    if (!dragged) return;

    if (!p.data.dragging) {
        // Measured from the press, not from the last move. With a threshold of 10 and a press at
        // (100, 100), a move to (106, 100) travels 6 and waits; the next, to (106, 108), travels
        // 10 and starts the drag. Its delta is then (0, 8), the last step only.
        const float travelled = glm::length(screenPoint - p.data.pressPosition);
        if (!DragsAtOnce(*dragged) && travelled < dragThreshold) return;
        p.data.dragging = true;
        const PointerEventData data = p.data;
        Send(dragged, PointerEvent::BeginDrag, data);
        // The BeginDrag handler may have released or cancelled this pointer, which would leave the
        // old iterator and p dangling.
        it = pointers_.find(pointerId);
        if (it == pointers_.end()) return;
    }

    Pointer& q = it->second;
    // Happens once per drag: pressed is cleared before Up is sent, so the later release sends that
    // object neither a second Up nor a click. An object that takes both press and drag stays
    // pressed and can still be clicked.
    if (GameObject* pressed = q.pressed.get(); pressed && pressed != dragged) {
        // The drag belongs to something else (the list around a button): the press is over.
        q.pressed = nullptr;
        const PointerEventData data = q.data;
        Send(pressed, PointerEvent::Up, data);
        it = pointers_.find(pointerId);
        if (it == pointers_.end()) return;
    }
    const PointerEventData data = it->second.data;
    Send(dragged, PointerEvent::Drag, data);
}

void EventSystem::PointerUp(int pointerId, Vec2 screenPoint) {
    if (!pointers_.contains(pointerId)) return;
    PointerMove(pointerId, screenPoint);  // a release somewhere new drags there first
    // Looked up only after the move, whose handlers may have erased the pointer or ended its
    // press.
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer p = std::move(it->second);
    pointers_.erase(it);  // released before anyone hears of it: IsPointerDown is false
    p.data.delta = {0, 0};

    Send(p.pressed.get(), PointerEvent::Up, p.data);
    // Compares handlers, not graphics, so a release over another child of the same button still
    // clicks. The raycast follows Up, so it sees whatever that handler hid or moved.
    if (p.pressed && FindHandler(Raycast(screenPoint), kPressKinds) == p.pressed.get()) {
        Send(p.pressed.get(), PointerEvent::Click, p.data);
    }
    if (p.data.dragging) Send(p.dragged.get(), PointerEvent::EndDrag, p.data);
}

void EventSystem::CancelAll() {
    std::map<int, Pointer> pointers;
    // Emptying pointers_ first means handlers see no pointer down, and a press they start or
    // another cancel cannot disturb this loop.
    pointers.swap(pointers_);
    for (auto& [id, p] : pointers) {
        p.data.delta = {0, 0};
        Send(p.pressed.get(), PointerEvent::Up, p.data);
        if (p.data.dragging) Send(p.dragged.get(), PointerEvent::EndDrag, p.data);
    }
}

void EventSystem::SetFocus(TextInput* input) {
    TextInput* previous = focused_.get();
    if (previous == input) return;
    // Set before the old field's EndEdit, so code run from there already sees the new focus.
    focused_ = input;
    if (previous) previous->EndEdit();
    if (input) input->focused_ = true;
}

// Focus is checked on use: a field that gets hidden stays in focusedInput() until the next key
// call or press comes through here.
TextInput* EventSystem::LiveFocus() {
    TextInput* f = focused_.get();
    if (f && !f->isActiveAndEnabled()) {
        // Hidden while focused: it stops taking keys without ending an edit nobody sees.
        f->focused_ = false;
        focused_ = nullptr;
        return nullptr;
    }
    return f;
}

void EventSystem::InputText(std::string_view typed) {
    if (TextInput* f = LiveFocus()) f->InputText(typed);
}

void EventSystem::Backspace() {
    if (TextInput* f = LiveFocus()) f->Backspace();
}

void EventSystem::Submit() {
    if (TextInput* f = LiveFocus()) f->Submit();
}

}  // namespace dm::ui
