/*
 * Shows a flat-coloured screen with two labels and a button, and loads the menu scene when the
 * player leaves. The button's click and the Escape key both end in the same Leave call, so a
 * change to how the screen is left belongs there alone.
 */
#include "content/sandbox/SandboxPlaceholder.h"

#include "content/Scenes.h"
#include "content/panels/PanelKit.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/World.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "ui/Canvas.h"
#include "ui/Rect.h"

namespace dm::content {

namespace {

constexpr Color kChartBlue{0.11f, 0.24f, 0.36f, 1};
constexpr Color kTitle{0.96f, 0.84f, 0.5f, 1};

// Back to the menu, by the BACK button or Escape.
class LeaveForTheMenu : public Component {
public:
    void Leave() { world().LoadScene(kMenuScene); }
    // Polled once a frame; where the world has no Input, the button still works.
    void Update() override {
        const Input* input = Input::Of(world());
        if (input && input->GetKeyDown(Key::Escape)) Leave();
    }
};

}  // namespace

void BuildSandboxPlaceholder(World& world) {
    GameObject& eye = world.CreateObject("Main Camera");
    eye.tag = Camera::kMainCameraTag;
    Camera& camera = eye.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kChartBlue;

    ui::Rect& canvas = *ui::CreateCanvas(world, "SandboxCanvas").rect();
    panel::Label(world, "Title", canvas, {900, 70}, {0, 120}, "SANDBOX", 48, kTitle);
    panel::Label(world, "Note", canvas, {1000, 120}, {0, 10},
                 "THE HARBOUR CHART IS STILL BEING BUILT.\n"
                 "IN A COMING VERSION YOU WILL LAY OUT YOUR OWN HARBOUR HERE.",
                 26);
    ui::Button& back = panel::PushButton(world, "Back", canvas, {240, 64}, {0, -120}, "BACK", 26);
    // The component sits on the canvas's own object, so the reference caught by the click handler
    // belongs to the same screen as the button.
    LeaveForTheMenu& leave = canvas.gameObject().AddComponent<LeaveForTheMenu>();
    panel::OnClick(back, leave, [&leave] { leave.Leave(); });
}

}  // namespace dm::content
