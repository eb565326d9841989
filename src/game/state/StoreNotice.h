#pragma once
// Keeps the game going when the settings file refuses a write: says so once, on screen and
// in the log, tries the kept writes again every few seconds and at each scene load, says so
// again once they are stored, and folds the store's log into its file at each scene load.
//
// Lives on an object of the first scene that survives every scene load; a later copy (the
// menu loaded again) goes at once.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/World.h"

namespace dm {

class GameObject;
namespace ui {
class Text;
}

class StoreNotice : public Component {
public:
    static constexpr float kRetrySeconds = 2;  // real time, so a paused game retries too
    static constexpr float kShownSeconds = 8;
    static constexpr std::string_view kNotSavedText =
        "SETTINGS AND RESULTS ARE NOT SAVED YET:\n"
        "THE SETTINGS FILE IS BUSY OR THE DISK IS FULL.\n"
        "THEY ARE KEPT AND SAVED AS SOON AS IT CAN BE WRITTEN.";
    static constexpr std::string_view kNotSavedLog =
        "settings store: a write was refused, so the value is kept in memory and tried again "
        "every few seconds: ";
    static constexpr std::string_view kSavedLog =
        "settings store: the kept settings and results are saved now";

    Ref<GameObject> panel;  // shown while the message is up
    Ref<ui::Text> message;

    bool isReporting() const { return reported_; }  // a failure said and not yet mended
    // Tries the kept writes now; true when nothing is left waiting.
    bool Flush();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct SceneLoads : Subsystem {
        StoreNotice* owner = nullptr;
        void OnSceneLoaded(int) override;
    };
    void Follow();

    SceneLoads sceneLoads_;
    bool registered_ = false;
    bool reported_ = false;
    float sinceRetry_ = 0;
    float shownFor_ = 0;
};

}  // namespace dm
