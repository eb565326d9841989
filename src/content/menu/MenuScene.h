#pragma once
// The main menu's scene: the live showcase (the menu sea, the sky with its sun and stars, the
// camera that frames the shown ship, the decoration icebergs' template) and the menu's panels,
// all wired to the menu on the object named "MenuManager".

namespace dm {
class MenuMgr;
class World;
}  // namespace dm

namespace dm::content {

// Call it inside the scene's creation batch, after the game-state object is made.
MenuMgr& BuildMenuScene(World& world);

}  // namespace dm::content
