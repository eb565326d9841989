#pragma once
// The camera rig of a play scene as the scene holds it: the main camera, the orbit pivot and
// arm on the registry's outside-camera frame, the engine-room pivot and head, the ship's two
// search lights, the full-screen view area behind the HUD that takes the drags, and the
// view-change and recentre buttons on the HUD.

#include "physics/Layers.h"

namespace dm {
class CamMgr;
class GameObject;
class ObjContainer;
class ShipNew;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

struct CameraRigOptions {
    // The HUD the two camera buttons go on; the registry's canvas when null.
    ui::Rect* hud = nullptr;
    // The engine-room model shown in the engine-room view, if the scene has one; its pivot
    // is placed where the model is.
    GameObject* engineRoom = nullptr;
    // Layers of the ship's outer envelope the orbit keeps clear of: the player's hull box.
    // With none, the orbit keeps the distance HandShipToCamera sets from the ship's length.
    LayerMask outCamBorder = layers::Mask(layers::kShipEnvelope);
};

// Builds the rig in `world` and registers the orbit pivot and arm in `registry` (under its
// outside-camera frame, made when missing). Call it while the scene's creation batch is
// open, or before the scene's first frame: the rig takes up the registry at its start.
CamMgr& BuildCameraRig(World& world, ObjContainer& registry, const CameraRigOptions& options = {});

// The player's ship for the camera: what the level builder hands over. Also puts the ship's
// search lights on its starboard wing mount and its port twin, switches on the ship's
// envelope on the rig's layers, and keeps the orbit at least half the ship's length (and a
// margin) away until an envelope ray says otherwise.
void HandShipToCamera(CamMgr& rig, ShipNew& ship);

// Steps the level's camera on to `view` as the view button would, once the rig has started
// with its ship; true once the view shows (or the ship has no such view), false to be asked
// again after another frame. For pictures of each view from the command line.
bool EnsureCameraView(World& world, int view);

}  // namespace dm::content
