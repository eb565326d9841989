#pragma once
// Scene 1 as a level: the open sea under its sky, the console and the camera, with the
// pieces the first levels are played on — the mooring gate at its quay with the berth and the
// tugs' places, the target circle, the departure line, the ship's starting place, a sea bed
// and a small island to run aground on — and the level builder that creates the ship and
// moves these pieces for the level chosen.
//
// The layout, in metres (+z north, +x east): the ship starts at (0, -600) heading north; the
// gate and the target circle stand at (300, 1000), the departure line lies across (0, -300);
// the level builder moves the gate to the origin on level 2 and to (0, 300) on level 3. The
// island lies west of every course, at (-750, -150).

namespace dm {
class IslandsGen;
class World;
}  // namespace dm

namespace dm::content {

void BuildSeaLevel(World& world);

// What every play scene holds: the sea, the console, the camera, the gate, the target
// circle, the departure line, the ship's starting place, the sea bed and the level builder;
// with `withOceanPanel`, the ocean panel and its surface too.
IslandsGen& BuildLevelScene(World& world, bool withOceanPanel = false);

}  // namespace dm::content
