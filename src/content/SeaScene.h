#pragma once
// The open sea with one ship on it and its bridge console: what the sea scene holds before the
// level builder lays out a level, and what the sea trial sails on. Builds the engine services
// the world lacks (physics, pointer routing, the listener) and keeps them for its lifetime.

#include <memory>

namespace dm {
class AudioListener;
struct RenderSettings;
class GameDisp;
class NavMeshSurface;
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

// Physics, navigation, pointer routing, the listener and the lighting environment for a
// world, made when it has none. The program keeps one for the whole run; a scene built on its own makes its own.
class WorldServices {
public:
    explicit WorldServices(World& world);
    ~WorldServices();

private:
    World& world_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavMeshSurface> navigation_;
    std::unique_ptr<ui::EventSystem> events_;
    std::unique_ptr<AudioListener> listener_;
    std::unique_ptr<RenderSettings> lighting_;
};

// The display and its console: canvas, director, indicator, helm, every telegraph and pod
// pan (registered in `registry`), thruster sliders and the wind dial.
GameDisp& BuildConsole(World& world, ObjContainer& registry);

// The scene's registry, with its outside-camera frame.
ObjContainer& AddRegistry(World& world);

// Ship `shipIndex` of the game state's templates (the catalogue's when there is no game
// state) at the origin heading north: the player's ship of a scene.
ShipNew& PlacePlayerShip(World& world, int shipIndex);

// The registry, the console and ship `shipIndex` on a calm sea without sky or waves: what the
// sea trial and the ship tests sail on. Given a storm, the open sea's waves and sky come too and
// the wind blows: the sea the trial's seakeeping is ridden on.
// Without a game-state object in the world, one is made at low quality with that storm.
class SeaScene {
public:
    SeaScene(World& world, int shipIndex, float stormForce = 0);
    ~SeaScene();

    ShipNew* ship = nullptr;

private:
    std::unique_ptr<WorldServices> services_;
};

}  // namespace dm::content
