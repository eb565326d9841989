#pragma once
// What a scene or a template must hand its components, as a checklist: every reference the
// game's design leaves to the scene editor or the template, by "Component.field", with what
// is known about it. A reference left empty by content switches its feature off without a
// word (the code skips what is absent), so the checklist is how an empty one gets noticed.
//
// Three kinds of entry:
//  - required: content must set it; an empty one fails, by name;
//  - optional: the design says the code does without it, and why;
//  - not built yet: it belongs to a feature still to come, and what builds it. When that
//    feature lands, the entry becomes required.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Template.h"
#include "core/World.h"

namespace dm::app::wiring {

enum class Kind { Required, Optional, NotBuiltYet };

template <class Target>
struct Wire {
    std::string name;  // "Component.field"
    std::function<bool(const Target&)> isSet;
    Kind kind = Kind::Required;
    std::string why;  // optional: why the code does without it; not built yet: what builds it

    Wire Optional(std::string reason) && {
        kind = Kind::Optional;
        why = std::move(reason);
        return std::move(*this);
    }
    Wire NotBuiltYet(std::string builder) && {
        kind = Kind::NotBuiltYet;
        why = std::move(builder);
        return std::move(*this);
    }
};

// ----- what "set" means for each kind of reference
template <class T>
bool IsSet(const Ref<T>& r) {
    return static_cast<bool>(r);
}
template <class T>
bool IsSet(const std::shared_ptr<T>& p) {
    return p != nullptr;
}
template <class T>
bool IsSet(T* p) {
    return p != nullptr;
}
inline bool IsSet(const Template& t) {
    return static_cast<bool>(t);
}
template <class R, class... A>
bool IsSet(const std::function<R(A...)>& f) {
    return static_cast<bool>(f);
}
inline bool IsSet(std::uint32_t mask) {
    return mask != 0;
}
// A list is set when it has entries and each of them is set.
template <class T>
bool IsSet(const std::vector<T>& list) {
    if (list.empty()) return false;
    for (const T& e : list) {
        if (!IsSet(e)) return false;
    }
    return true;
}
template <class T, std::size_t N>
bool IsSet(const std::array<T, N>& list) {
    for (const T& e : list) {
        if (!IsSet(e)) return false;
    }
    return N > 0;
}

// A field of the scene's one component of type C (inactive objects included).
template <class C, class F>
Wire<World> SceneField(std::string name, F C::*field) {
    Wire<World> w;
    w.name = std::move(name);
    w.isSet = [field](const World& world) {
        const C* c = world.FindObjectOfType<C>(true);
        return c && IsSet(c->*field);
    };
    return w;
}

// A field of every component of type C in the scene (there are several lever pans).
template <class C, class F>
Wire<World> EveryField(std::string name, F C::*field) {
    Wire<World> w;
    w.name = std::move(name);
    w.isSet = [field](const World& world) {
        const std::vector<C*> all = world.FindObjectsOfType<C>(true);
        if (all.empty()) return false;
        for (const C* c : all) {
            if (!IsSet(c->*field)) return false;
        }
        return true;
    };
    return w;
}

// A field of a component of a template's root object.
template <class C, class F>
Wire<C> TemplateField(std::string name, F C::*field) {
    Wire<C> w;
    w.name = std::move(name);
    w.isSet = [field](const C& c) { return IsSet(c.*field); };
    return w;
}

// A reference named by a Part for a component that does not exist yet.
template <class Target>
Wire<Target> Unbuilt(std::string name, std::string builder) {
    Wire<Target> w;
    w.name = std::move(name);
    return std::move(w).NotBuiltYet(std::move(builder));
}

#define DM_WIRE(C, f) ::dm::app::wiring::SceneField<C>(#C "." #f, &C::f)
#define DM_EVERY_WIRE(C, f) ::dm::app::wiring::EveryField<C>(#C "." #f, &C::f)
#define DM_TEMPLATE_WIRE(C, f) ::dm::app::wiring::TemplateField<C>(#C "." #f, &C::f)

struct Report {
    std::vector<std::string> empty;     // required and not set
    std::vector<std::string> leftOut;   // optional, with why
    std::vector<std::string> notBuilt;  // not built yet, with what builds it
    std::vector<std::string> nowSet;    // not built yet, yet set: make it required
};

template <class Target>
Report Check(const Target& target, const std::vector<Wire<Target>>& wires) {
    Report r;
    for (const Wire<Target>& w : wires) {
        const bool set = w.isSet && w.isSet(target);
        switch (w.kind) {
            case Kind::Required:
                if (!set) r.empty.push_back(w.name);
                break;
            case Kind::Optional:
                r.leftOut.push_back(w.name + " (" + w.why + ")");
                break;
            case Kind::NotBuiltYet:
                r.notBuilt.push_back(w.name + " (" + w.why + ")");
                if (set) r.nowSet.push_back(w.name);
                break;
        }
    }
    return r;
}

}  // namespace dm::app::wiring
