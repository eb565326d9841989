/*
 * Watches the store's count of waiting writes and raises or clears a notice when it changes
 * between none and some. Update calls Follow each frame, and Flush every two seconds while a
 * failure is reported; scene loads also flush, through a small subsystem registered in Awake. The
 * reported_ flag keeps each change to one log line.
 */
#include "game/state/StoreNotice.h"

#include <string>

#include "core/GameObject.h"
#include "core/Singleton.h"
#include "core/Log.h"
#include "core/Time.h"
#include "game/state/Prefs.h"
#include "store/SettingsStore.h"
#include "ui/Text.h"

namespace dm {

void StoreNotice::Awake() {
    if (!KeepOnlyFirstAcrossLoads(*this, [](const StoreNotice& other) { return other.registered_; }))
        return;
    sceneLoads_.owner = this;
    world().AddSubsystem(sceneLoads_);
    registered_ = true;
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void StoreNotice::OnDestroy() {
    // A copy that left Awake early never registered, so it has nothing to remove.
    if (registered_) world().RemoveSubsystem(sceneLoads_);
    registered_ = false;
}

void StoreNotice::SceneLoads::OnSceneLoaded(int) {
    SettingsStore* store = Prefs::Store();
    if (!store) return;
    // A scene load may take its time: the moment to empty the store's log, and to try again.
    owner->Flush();
    // After Flush, so that writes just accepted are folded in too.
    store->Checkpoint();
}

bool StoreNotice::Flush() {
    SettingsStore* store = Prefs::Store();
    if (!store) return true;
    // Reset before the result is known, so a failed try also waits the full interval.
    sinceRetry_ = 0;
    const bool done = store->RetryPending();
    Follow();
    return done;
}

void StoreNotice::Follow() {
    SettingsStore* store = Prefs::Store();
    const bool waiting = store && store->pendingCount() > 0;
    if (waiting && !reported_) {
        reported_ = true;
        Log::Error(std::string(kNotSavedLog) + store->lastFailure());
        if (ui::Text* t = message.get()) t->text = std::string(kNotSavedText);
        if (GameObject* p = panel.get()) p->SetActive(true);
        shownFor_ = 0;
    } else if (!waiting && reported_) {
        reported_ = false;
        Log::Info(kSavedLog);
        if (GameObject* p = panel.get()) p->SetActive(false);
    }
}

void StoreNotice::Update() {
    const float dt = Time::unscaledDeltaTime();
    Follow();
    if (reported_) {
        sinceRetry_ += dt;
        if (sinceRetry_ >= kRetrySeconds) Flush();
    }
    if (GameObject* p = panel.get(); p && p->activeSelf()) {
        shownFor_ += dt;
        // Hides only the message: reported_ stays set, so retries go on and the notice is not
        // raised again.
        if (shownFor_ >= kShownSeconds) p->SetActive(false);
    }
}

}  // namespace dm
