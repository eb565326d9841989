/*
 * Carries components from attachment through Awake, OnEnable and Start to the per-frame hooks and
 * on to destruction, and builds, copies and finds the objects that own them. The lists here hold
 * bare pointers, so destruction has two stages: DestroyNow runs the hooks and marks things dead,
 * then FreeDead clears the dead from the lists before releasing their memory. A hook may create or
 * destroy objects midway, so loops that run hooks walk copies, swapped-out queues or indices. Two
 * counters, the hierarchy stamp and hookChanges_, show when cached passes are stale. Step drives a
 * frame and leaves freeing and scene loads to its end.
 */
#include "core/World.h"

#include <algorithm>
#include <stdexcept>

#include "core/Log.h"

namespace dm {

namespace {
World* g_current = nullptr;  // the live world; see World::Current
}

World::World() : routines_(clock_) {
    // Worlds nest like a stack: the newest is current until its destructor puts the one before it
    // back, so they must end in reverse order of their making.
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Tear down as a scene unload would: every object gets its destruction hooks.
    std::vector<GameObject*> roots;
    // Roots are gathered before any is destroyed, since a destruction hook may create objects and
    // so grow objects_ under the loop. Children need no entry: DestroyNow takes them with their
    // root.
    for (auto& o : objects_) {
        if (o->IsAlive() && !o->transform().parent()) roots.push_back(o.get());
    }
    for (GameObject* o : roots)
        DestroyNow(*o);
    FreeDead();
    // Put back last, so the hooks run above still find this world through Current().
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no live world");
    return *g_current;
}

World* World::CurrentOrNull() {
    return g_current;
}

// ----- objects

GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    // The reference outlives later growth of objects_, which moves the owning pointers but not the
    // objects.
    GameObject& o = *objects_.back();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

// Enters the component in the lists before waking it, so its own Awake can already find it by
// type. It joins all three hook lists at first; ForEachLive drops it from those whose hook it
// turns out not to have.
void World::AttachComponent(GameObject& /*object*/, Component& c) {
    c.registryIndex_ = components_.size();
    components_.push_back(&c);
    for (std::vector<Component*>& list : hookLists_)
        list.push_back(&c);
    HooksMayChange();
    // Only types already asked for have a registry to extend. For another type, Registry() later
    // picks this component up from components_.
    for (auto& [type, registry] : registries_) {
        if (registry.isA(&c)) registry.members.push_back(&c);
    }
    WakeIfReady(c);
}

// Wakes a component at most once, now or later: an open batch queues it, and an inactive object
// leaves it for WakeHierarchy. The order is Awake, then OnEnable if it is live, then a place in
// the start queue.
void World::WakeIfReady(Component& c) {
    if (c.awoken_ || !c.IsAlive()) return;
    if (batchDepth_ > 0) {
        if (!c.awakeQueued_) {
            c.awakeQueued_ = true;
            awakeQueue_.push_back(&c);
        }
        return;
    }
    if (!c.gameObject().activeInHierarchy()) return;  // wakes when its object is activated
    // Set before the hook, so that an Awake which leads back here does not wake the component
    // again.
    c.awoken_ = true;
    c.Awake();
    UpdateLiveState(c);
    // Asked again because Awake or OnEnable may have destroyed the component.
    if (c.IsAlive() && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
        HooksMayChange();
    }
}

void World::WakeHierarchy(GameObject& object) {
    if (!object.activeInHierarchy()) return;
    std::vector<Component*> own;
    for (auto& c : object.components_)
        own.push_back(c.get());
    for (Component* c : own)
        WakeIfReady(*c);
    // Read after the object's own components woke, so children added by their Awake are visited
    // too.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        WakeHierarchy(child->gameObject());
}

void World::CloseBatch() {
    // Inner batches only count down. At zero the depth no longer makes WakeIfReady queue, so the
    // calls below really wake, and whatever those hooks create wakes at once.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> queued;
    // Swapped out so that a batch opened and closed inside an Awake works on a fresh queue, not on
    // the one being walked.
    queued.swap(awakeQueue_);
    // Queued pointers stay valid: memory of destroyed components is freed at frame end only.
    for (Component* c : queued) {
        c->awakeQueued_ = false;
        WakeIfReady(*c);
    }
}

// Compares the present state with the last one reported, so OnEnable and OnDisable alternate.
// Switching off the object of a component that is already disabled calls nothing: it was not live
// before and is not now.
void World::UpdateLiveState(Component& c) {
    if (!c.awoken_ || !c.IsAlive()) return;
    const bool live = c.isActiveAndEnabled();
    if (live == c.liveState_) return;
    // Stored before the hook, so a hook that toggles the component again is compared with the new
    // state.
    c.liveState_ = live;
    if (live) {
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

// Unlike WakeHierarchy this does not stop at an inactive object, since components below one that
// was just switched off still need their OnDisable.
void World::UpdateLiveStates(GameObject& object) {
    std::vector<Component*> own;
    for (auto& c : object.components_)
        own.push_back(c.get());
    for (Component* c : own)
        UpdateLiveState(*c);
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        UpdateLiveStates(child->gameObject());
}

void World::RunPendingStarts() {
    // After a pass that started nothing, nothing waiting can start until an object is
    // activated, a component enabled or another queued: each moves one of these on.
    if (startsQuiet_.hierarchyStamp == hierarchy_.stamp && startsQuiet_.changes == hookChanges_)
        return;
    const StartsQuiet before{hierarchy_.stamp, hookChanges_};
    // Index loop: a Start may create components whose Start then runs in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        // Copied out of the queue, because a Start that creates components can make startQueue_
        // reallocate.
        Component* c = startQueue_[i];
        if (!c || !c->IsAlive() || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        // Having started is one of the conditions in CallableIn, so its kept lists are now stale.
        HooksMayChange();
        c->Start();
    }
    // Disabled or inactive components stay queued for a later pass; only the started and the dead
    // leave.
    std::erase_if(startQueue_, [](Component* c) {
        const bool done = !c->IsAlive() || c->started_;
        if (done) c->startQueued_ = false;
        return done;
    });
    // Any Start moves hookChanges_ on, so equal counters prove that this pass started nothing.
    // With just one disabled component waiting, the next calls return at the top until a counter
    // moves.
    if (hierarchy_.stamp == before.hierarchyStamp && hookChanges_ == before.changes)
        startsQuiet_ = before;
}

void World::Destroy(GameObject& object) {
    if (!object.IsAlive() || object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    // The same component may be queued twice; the second entry does nothing, as DestroyNow ignores
    // the dead.
    if (component.IsAlive()) componentDestroyQueue_.emplace_back(&component);
}

// The hooks run before this returns, but the memory stays until FreeDead, so pointers held by a
// running pass remain valid.
void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
}
void World::DestroyImmediate(Component& component) {
    DestroyNow(component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    Transform& root = object.transform().root();
    // The mark goes on the root because LoadSceneNow looks at parentless objects only; the whole
    // tree then stays with it.
    root.gameObject().surviveLoads_ = true;
}

// A live component gets OnDisable before OnDestroy; one that never woke gets neither.
void World::DestroyNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.liveState_) {
        c.liveState_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    c.StopAllRoutines();
    if (c.registryIndex_ < components_.size() && components_[c.registryIndex_] == &c) {
        // The slot is emptied, not erased, so the registryIndex_ of later components stays right
        // until FreeDead closes the gaps.
        components_[c.registryIndex_] = nullptr;
    }
    c.MarkDead();
    c.owner_->found_.clear();
    hasDead_ = true;
}

void World::DestroyNow(GameObject& object) {
    if (!object.IsAlive()) return;
    // A copy, because each child detaches itself from this object's list as it is destroyed.
    // Children go before their parent's components.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children)
        DestroyNow(child->gameObject());
    std::vector<Component*> own;
    for (auto& c : object.components_)
        own.push_back(c.get());
    for (Component* c : own)
        DestroyNow(*c);
    // Subsystems hear of it while the object is still alive and attached to its parent.
    for (Subsystem* s : subsystems_)
        s->OnObjectDestroyed(object);
    object.transform().DetachFromParent();
    object.MarkDead();
    HierarchyChanged();
    hasDead_ = true;
}

void World::FlushDestroys() {
    std::vector<Ref<Component>> components;
    // What hooks queue meanwhile lands in the emptied queues. An object queued by a component's
    // hook here is still taken below, as its queue is swapped later; a component queued by any of
    // these hooks waits for the next flush.
    components.swap(componentDestroyQueue_);
    for (auto& c : components) {
        if (c) DestroyNow(*c);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& o : objects) {
        if (o) DestroyNow(*o);
    }
    FreeDead();
}

// Clears bare pointers from the lists first and releases memory last; the other way round, the
// IsAlive tests would read freed components.
void World::FreeDead() {
    // Never while a batch is open: its queue still points at the components it will wake.
    if (!hasDead_ || batchDepth_ > 0) return;
    hasDead_ = false;
    std::erase_if(startQueue_, [](Component* c) { return !c->IsAlive(); });
    std::erase(components_, nullptr);
    for (std::vector<Component*>& list : hookLists_)
        std::erase_if(list, [](const Component* c) { return !c->IsAlive(); });
    HooksMayChange();
    for (auto& [type, registry] : registries_) {
        std::erase_if(registry.members, [](const Component* c) { return !c->IsAlive(); });
    }
    // Closing gaps shifts places: from A, empty, C the list becomes A, C, and the index of C goes
    // from 2 to 1.
    for (std::size_t i = 0; i < components_.size(); ++i)
        components_[i]->registryIndex_ = i;
    for (auto& o : objects_) {
        if (o->IsAlive()) std::erase_if(o->components_, [](auto& c) { return !c->IsAlive(); });
    }
    std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
}

// The entries of a hook's list that a pass could call now, or that are due to leave it.
const std::vector<std::uint32_t>& World::CallableIn(HookKind kind) {
    Callable& callable = callable_[kind];
    // hookChanges_ starts at 1 and the saved copy at 0, so the first call always builds the list.
    if (callable.hierarchyStamp == hierarchy_.stamp && callable.changes == hookChanges_)
        return callable.at;
    callable.at.clear();
    const std::vector<Component*>& list = hookLists_[kind];
    const auto unused = static_cast<std::uint8_t>(1u << kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Component* c = list[i];
        // Entries marked as lacking this hook are kept in so that ForEachLive meets them and
        // removes them. With a running component, one on an inactive object and a marked one, the
        // places are 0 and 2.
        if ((c->unusedHooks_ & unused) ||
            (c->started_ && c->enabled_ && c->IsAlive() && c->owner_->activeInHierarchy()))
            callable.at.push_back(static_cast<std::uint32_t>(i));
    }
    callable.hierarchyStamp = hierarchy_.stamp;
    callable.changes = hookChanges_;
    return callable.at;
}

GameObject& World::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    // Closes after the placing below, so unless an outer batch is open, Awake sees the final
    // parent, position and rotation.
    CreationBatch batch(*this);
    GameObject& root = t.Build(*this);
    if (parent) root.transform().SetParent(parent, false);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject& World::Instantiate(const Template& t, Transform* parent) {
    CreationBatch batch(*this);
    GameObject& root = t.Build(*this);
    if (parent) root.transform().SetParent(parent, false);
    return root;
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    CreationBatch batch(*this);
    GameObject& copy = CloneTree(original, parent);
    if (!parent) {
        // Without a parent the copy takes the original's world placement, as its local values made
        // sense only under the original's parent. An original with world scale 6 gives a copy with
        // localScale 6. Under a given parent, the local values are kept.
        copy.transform().SetPositionAndRotation(original.transform().position(),
                                                original.transform().rotation());
        copy.transform().localScale = original.transform().lossyScale();
    }
    return copy;
}

GameObject& World::CloneTree(const GameObject& original, Transform* parent) {
    GameObject& copy = CreateObject(original.name, parent);
    copy.tag = original.tag;
    copy.layer = original.layer;
    // Writing the flag directly skips any notice of the change, hence the HierarchyChanged call
    // after it.
    copy.activeSelf_ = original.activeSelf_;
    HierarchyChanged();
    const Transform& from = original.transform();
    copy.transform().localPosition = from.localPosition;
    copy.transform().localRotation = from.localRotation;
    copy.transform().localScale = from.localScale;
    for (const auto& c : original.components_) {
        if (!c->IsAlive()) continue;
        // A component whose Clone returns null is left out of the copy.
        if (auto cloned = c->Clone()) {
            // Set before attaching, so that the component is never seen with the wrong enabled
            // state.
            cloned->enabled_ = c->enabled_;
            copy.AddComponent(std::move(cloned));
        }
    }
    for (const Transform* child : from.children())
        CloneTree(child->gameObject(), &copy.transform());
    return copy;
}

// ----- finding

const std::vector<Component*>& World::Registry(std::type_index type, TypeTest isA) const {
    // The first request for a type scans every component; later ones return the kept list, which
    // AttachComponent extends. Dead members can remain until FreeDead, so callers filter with
    // Findable.
    auto [it, added] = registries_.try_emplace(type);
    TypeRegistry& registry = it->second;
    if (added) {
        registry.isA = isA;
        for (Component* c : components_) {
            if (c && isA(c)) registry.members.push_back(c);
        }
    }
    return registry.members;
}

// Looks at the object's activity, not the component's own switch: a disabled component on an
// active object is found.
bool World::Findable(const Component* c, bool includeInactive) {
    return c && c->IsAlive() && (includeInactive || c->gameObject().activeInHierarchy());
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->IsAlive() && o->name == name && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->IsAlive() && o->tag == tag && o->activeInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects_) {
        if (o->IsAlive() && o->tag == tag && o->activeInHierarchy()) found.push_back(o.get());
    }
    return found;
}

std::size_t World::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return o->IsAlive(); }));
}

// ----- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // Gaps get an empty builder, which HasScene reports as absent: registering index 3 first makes
    // four slots, of which 0 to 2 hold no scene.
    if (scenes_.size() <= static_cast<std::size_t>(buildIndex)) scenes_.resize(buildIndex + 1);
    scenes_[buildIndex] = {std::move(name), std::move(builder)};
}

bool World::HasScene(int buildIndex) const {
    return buildIndex >= 0 && static_cast<std::size_t>(buildIndex) < scenes_.size() &&
           static_cast<bool>(scenes_[buildIndex].builder);
}

std::string World::activeSceneName() const {
    return HasScene(activeScene_) ? scenes_[activeScene_].name : std::string();
}

void World::LoadScene(int buildIndex) {
    // The last request in a frame wins; Step carries it out at the end.
    pendingScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    // Cleared first, so a LoadScene call from a hook or the builder below stays pending as a new
    // request. An unknown index also ends here, with the present scene left running.
    pendingScene_.reset();
    if (!HasScene(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    std::vector<GameObject*> leaving;
    for (auto& o : objects_) {
        if (o->IsAlive() && !o->transform().parent() && !o->surviveLoads_)
            leaving.push_back(o.get());
    }
    for (GameObject* o : leaving)
        DestroyNow(*o);
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    FreeDead();

    // Scene and load time are set before the builder runs, so it and the Awake hooks already see
    // the new values.
    activeScene_ = buildIndex;
    clock_.levelLoadTime = clock_.gameTime;
    {
        // This inner scope ends the batch before subsystems are told, so with no outer batch open
        // the scene's components have woken by then.
        CreationBatch batch(*this);
        scenes_[buildIndex].builder(*this);
    }
    for (Subsystem* s : subsystems_)
        s->OnSceneLoaded(buildIndex);
}

// ----- the frame loop

void World::RemoveSubsystem(Subsystem& s) {
    std::erase(subsystems_, &s);
}

void World::Step(float realSeconds) {
    // May be zero, in which case physics is skipped while Update and the rest still run once.
    const int steps = clock_.BeginFrame(realSeconds);
    ++clock_.frameCount;
    RunPendingStarts();

    for (int i = 0; i < steps; ++i) {
        // Repeated per step, so what one step's callbacks create can start before the next step's
        // FixedUpdate.
        RunPendingStarts();
        clock_.inPhysicsStep = true;
        clock_.fixedTime += Clock::kFixedStep;
        ForEachLive(kFixedHook, [](Component& c) { c.FixedUpdate(); });
        for (Subsystem* s : subsystems_)
            s->Simulate(static_cast<float>(Clock::kFixedStep));
        // A second loop, so every subsystem has simulated before any contact callback runs.
        for (Subsystem* s : subsystems_)
            s->DispatchContacts();
        routines_.ResumePhysicsStepWaits();
        clock_.inPhysicsStep = false;
    }

    for (Subsystem* s : subsystems_)
        s->PollInput();
    RunPendingStarts();
    ForEachLive(kFrameHook, [](Component& c) { c.Update(); });
    routines_.ResumeFrameWaits();
    ForEachLive(kLateHook, [](Component& c) { c.LateUpdate(); });
    for (Subsystem* s : subsystems_)
        s->Render();
    routines_.ResumeEndOfFrameWaits();
    FlushDestroys();
    // Comes last because it destroys and frees objects, which must not happen while a pass is
    // walking the lists.
    if (pendingScene_) LoadSceneNow(*pendingScene_);
}

}  // namespace dm
