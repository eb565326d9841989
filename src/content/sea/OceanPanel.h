#pragma once
// The ocean panel of the sea scene: the Gerstner ocean surface beside the phone's wave plane,
// and the panel that tries it out (storm, detail distance, tessellation, plane size; far and
// near planes, foam, waves; the frame-rate meter). Closed until the O key or --ocean-panel
// opens it; while open, the ocean surface shows instead of the wave plane.

#include "core/Component.h"
#include "core/Object.h"

namespace dm {
class GameObject;
class MeshRenderer;
class SceneController;
class World;
namespace ui {
class Rect;
}
}  // namespace dm

namespace dm::content {

struct OpenSea;

// Opens and closes the panel: O toggles it.
class OceanPanel : public Component {
public:
    Ref<GameObject> panel;                // the controls, hidden while closed
    Ref<GameObject> ocean;                // the Gerstner surface, shown while open
    Ref<MeshRenderer> wavePlaneRenderer;  // the phone's wave plane, hidden while open
    bool isOpen = false;
    bool openedOnce = false;  // the command line's opening is done

    void Open(bool open);
    void Update() override;
};

// On `canvas`, top left under the instruments; the ocean keeps under the ship it is handed.
OceanPanel& BuildOceanPanel(World& world, const OpenSea& sea, ui::Rect& canvas);

// Opens the loaded scene's ocean panel once, as --ocean-panel asks; nothing without one.
void EnsureOceanPanelOpen(World& world);

}  // namespace dm::content
