#pragma once
// The open sea with one ship on it and its bridge console: what the sea scene holds before the
// level builder lays out a level, and what the sea trial sails on. Builds the engine services
// the world lacks (physics, pointer routing, the listener) and keeps them for its lifetime.

#include <memory>

namespace dm {
class AudioListener;
class GameDisp;
class ObjContainer;
class PhysicsWorld;
class ShipNew;
class World;
namespace ui {
class EventSystem;
class Rect;
}  // namespace ui
}  // namespace dm

namespace dm::content {

// Physics, pointer routing and the listener for a world, made when it has none.
class WorldServices {
public:
    explicit WorldServices(World& world);
    ~WorldServices();

private:
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<AudioListener> listener_;
};

// The display and its console: canvas, director, indicator, helm, every telegraph and pod
// pan (registered in `registry`), thruster sliders and the wind dial.
GameDisp& BuildConsole(World& world, ObjContainer& registry);

// The sea, the registry, the console and ship `shipIndex` at the origin heading north.
// Without a game-state object in the world, one is made for a calm sea at low quality.
class SeaScene {
public:
    SeaScene(World& world, int shipIndex);
    ~SeaScene();

    ShipNew* ship = nullptr;

private:
    std::unique_ptr<WorldServices> services_;
};

}  // namespace dm::content
