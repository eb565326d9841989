#include "content/Scenes.h"

#include "content/SeaScene.h"
#include "content/ships/ShipCatalog.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "game/state/GameManager.h"
#include "game/state/ObjContainer.h"

namespace dm::content {

namespace {

void BuildMenu(World& w) {
    GameObject& state = w.CreateObject("GameManager");
    GameManager& gm = state.AddComponent<GameManager>();
    gm.shipTemplates = ShipTemplates();
    AddRegistry(w);
}

// Terrain scenes hold their registry; their content arrives with the level builder.
void BuildPlayScene(World& w) { AddRegistry(w); }

void BuildSandbox(World& w) { w.CreateObject("SandboxChart"); }

}  // namespace

void RegisterScenes(World& world) {
    world.RegisterScene(kMenuScene, "Menu", BuildMenu);
    world.RegisterScene(kSeaScene, "Sea", BuildFreeSailing);
    world.RegisterScene(kSandboxScene, "Sandbox", BuildSandbox);
    world.RegisterScene(kTerrainSceneA, "TerrainA", BuildPlayScene);
    world.RegisterScene(kTerrainSceneB, "TerrainB", BuildPlayScene);
}

}  // namespace dm::content
