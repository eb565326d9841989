#pragma once
// The world: every object, the clock, the routines, the scenes and the frame loop.
//
// One frame, in order:
//   pending Start hooks
//   each physics step owed by the scaled clock:
//       FixedUpdate hooks -> simulate -> contact and trigger callbacks -> physics-step waits
//   input -> Update hooks -> frame and seconds waits -> LateUpdate hooks -> render
//   end-of-frame waits -> deferred destroys -> a pending scene load
//
// The live world is reachable as World::Current() so that components, routines and the
// single-instance lookups need no handle passed around.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/GameObject.h"
#include "core/Routine.h"
#include "core/Template.h"
#include "core/Time.h"

namespace dm {

// An engine service that takes part in the frame (physics, input, render, audio).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void Simulate(float /*step*/) {}
    virtual void DispatchContacts() {}
    virtual void PollInput() {}
    virtual void Render() {}
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnSceneLoaded(int /*buildIndex*/) {}
};

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    // A seed for a random stream of the scene's own (a particle effect's): each call the next
    // of one sequence, so a scene set up the same way draws the same numbers in every run.
    std::uint32_t NextSeed() { return seeds_ += 0x6D2B79F5u; }
    TemplateRegistry& templates() { return templates_; }

    // ----- objects
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    void Destroy(GameObject& object);    // at the end of the frame
    void Destroy(Component& component);  // at the end of the frame
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
    // A deep copy of an object tree: transforms and every component that can copy itself.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);

    // While a batch is open, Awake hooks wait until the outermost batch closes, so a
    // builder can set every field before any component wakes.
    class CreationBatch {
    public:
        explicit CreationBatch(World& w) : world_(w) { ++world_.batchDepth_; }
        ~CreationBatch() { world_.CloseBatch(); }
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

    private:
        World& world_;
    };

    // ----- finding
    // Each type asked for keeps its own list of the components that are one, in creation
    // order, kept up as components come and go: a lookup costs what it finds, not the world.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : OfType<T>()) {
            if (Findable(c, includeInactive)) return As<T>(c);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : OfType<T>()) {
            if (Findable(c, includeInactive)) found.push_back(As<T>(c));
        }
        return found;
    }
    GameObject* Find(std::string_view name) const;  // active objects only
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    std::size_t ObjectCount() const;

    // ----- scenes by build index
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    void LoadScene(int buildIndex);     // after the current frame
    void LoadSceneNow(int buildIndex);  // at once: start-up and tests
    int activeScene() const { return activeScene_; }
    std::string activeSceneName() const;
    bool HasScene(int buildIndex) const;

    // ----- the frame loop
    void Step(float realSeconds);
    void AddSubsystem(Subsystem& s) { subsystems_.push_back(&s); }
    void RemoveSubsystem(Subsystem& s);

    // ----- services of the platform (store, audio, adverts...), by type; owned elsewhere
    template <class T>
    void ProvideService(T* service) {
        services_[std::type_index(typeid(T))] = service;
    }
    template <class T>
    T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ----- the application asks to end (the menu's quit button)
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ----- log
    void AppendLog(std::string line) { logLines_.push_back(std::move(line)); }
    const std::vector<std::string>& logLines() const { return logLines_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static bool Findable(const Component* c, bool includeInactive);

    using TypeTest = bool (*)(const Component*);
    struct TypeRegistry {
        TypeTest isA = nullptr;
        std::vector<Component*> members;  // creation order; dead ones until FreeDead
    };
    // The registry of one type, built from every component on first use.
    const std::vector<Component*>& Registry(std::type_index type, TypeTest isA) const;
    template <class T>
    const std::vector<Component*>& OfType() const {
        return Registry(std::type_index(typeid(T)),
                        [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
    }
    template <class T>
    static T* As(Component* c) {
        // Members passed the type test; only a type beside Component needs the cast again.
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    // Anything that can change an object's activeInHierarchy (its own or an ancestor's
    // active flag, a new parent, a destroy) moves this on; objects keep the answer until then.
    void HierarchyChanged() { ++hierarchy_.stamp; }
    std::uint64_t NextTransformStamp() { return ++transformStamp_; }
    void AttachComponent(GameObject& object, Component& c);
    void WakeIfReady(Component& c);
    void WakeHierarchy(GameObject& object);
    void CloseBatch();
    // OnEnable / OnDisable for what changed in a component, or in an object's subtree.
    void UpdateLiveState(Component& c);
    void UpdateLiveStates(GameObject& object);
    void RunPendingStarts();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void FlushDestroys();
    void FreeDead();
    GameObject& CloneTree(const GameObject& original, Transform* parent);

    // The components that may have a hook of their own, one list per hook (fixed step, frame,
    // late), in creation order: one found to have only the base's hook leaves the list, so a
    // frame passes over none of them again.
    //
    // Most of a scene sleeps (closed panels, hidden models, pieces of other levels), so each
    // list also keeps the places in it of the components that could be called at all, worked
    // out again only once something that can wake one has moved on: the hierarchy's clock or
    // hookChanges_ (a Start, an enabling, a queued Start, the list itself changing). A pass visits
    // just those; should a hook move either on, the rest of the pass looks at every entry as
    // before, so the hooks run in the same order and the same number of times.
    enum HookKind { kFixedHook, kFrameHook, kLateHook, kHookKinds };
    struct Callable {
        std::vector<std::uint32_t> at;  // places in the hook's list, rising
        std::uint64_t hierarchyStamp = 0, changes = 0;
    };
    void HooksMayChange() { ++hookChanges_; }
    const std::vector<std::uint32_t>& CallableIn(HookKind kind);
    template <class Hook>
    void ForEachLive(HookKind kind, Hook hook) {
        std::vector<Component*>& list = hookLists_[kind];
        const auto unused = static_cast<std::uint8_t>(1u << kind);
        const std::size_t count = list.size();  // what a hook adds waits for the next pass
        bool leaving = false;
        const auto visit = [&](std::size_t i) {
            Component* c = list[i];
            if (c->unusedHooks_ & unused) {
                leaving = true;
                return;
            }
            // isActiveAndEnabled, inline: this runs for many components three times a frame.
            if (c->started_ && c->enabled_ && c->IsAlive() && c->owner_->activeInHierarchy())
                hook(*c);
        };
        const std::uint64_t stamp = hierarchy_.stamp, changes = hookChanges_;
        const auto moved = [&] { return hierarchy_.stamp != stamp || hookChanges_ != changes; };
        std::size_t rest = count;  // the first entry of a pass over every one, if it comes to it
        for (const std::uint32_t i : CallableIn(kind)) {
            visit(i);
            if (moved()) {
                rest = i + 1;
                break;
            }
        }
        for (std::size_t i = rest; i < count; ++i)
            visit(i);
        if (leaving) {
            std::erase_if(list,
                          [unused](const Component* c) { return (c->unusedHooks_ & unused) != 0; });
            HooksMayChange();
        }
    }

    struct Scene {
        std::string name;
        SceneBuilder builder;
    };

    World* previous_ = nullptr;
    Clock clock_;
    RoutineScheduler routines_;
    TemplateRegistry templates_;
    // Before the objects: a component going with the world may still look things up.
    mutable std::unordered_map<std::type_index, TypeRegistry> registries_;
    HierarchyClock hierarchy_;
    std::uint64_t transformStamp_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; nullptr once destroyed
    std::array<std::vector<Component*>, kHookKinds> hookLists_;  // alive until FreeDead
    std::array<Callable, kHookKinds> callable_;
    std::uint64_t hookChanges_ = 1;
    std::uint32_t seeds_ = 0x9E3779B9u;
    struct StartsQuiet {
        std::uint64_t hierarchyStamp = 0, changes = 0;
    } startsQuiet_;  // the clocks when a pass over the start queue last started nothing
    std::vector<Component*> awakeQueue_;
    std::vector<Component*> startQueue_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Scene> scenes_;
    std::optional<int> pendingScene_;
    int activeScene_ = -1;
    int batchDepth_ = 0;
    bool hasDead_ = false;
    bool quitRequested_ = false;
    std::vector<Subsystem*> subsystems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::string> logLines_;
};

}  // namespace dm
