#pragma once
// Templates (prefabs): a named factory that builds an object tree, components included.
// World::Instantiate builds one, places it and wakes it.

#include <functional>
#include <map>
#include <string>

namespace dm {

class GameObject;
class World;

class Template {
public:
    using Factory = std::function<GameObject&(World&)>;

    Template() = default;
    Template(std::string name, Factory factory)
        : name_(std::move(name)), factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(factory_); }

    // Builds the tree without placing or waking it; World::Instantiate does both.
    GameObject& Build(World& world) const { return factory_(world); }

private:
    std::string name_;
    Factory factory_;
};

// Templates by name, for content that several scenes share.
class TemplateRegistry {
public:
    void Add(Template t) { templates_[t.name()] = std::move(t); }
    const Template* Find(const std::string& name) const {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Template> templates_;
};

}  // namespace dm
