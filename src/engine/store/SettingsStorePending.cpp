// The game's writes: what the file refuses is kept, read back, and written again later.

#include <algorithm>
#include <utility>

#include "store/SettingsStore.h"

namespace dm {

namespace {
// A game's write gives up on a locked file quickly and keeps its value: the frame must not
// wait for another program, and the retry comes soon enough. Another copy of the game holds
// the lock for well under this.
constexpr int kTryBusyWaitMs = 20;
}  // namespace

const SettingsStore::Pending* SettingsStore::FindPending(std::string_view key) const {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [key](const Pending& p) { return p.key == key; });
    return it == pending_.end() ? nullptr : &*it;
}

void SettingsStore::DropPending(std::string_view key) {
    std::erase_if(pending_, [key](const Pending& p) { return p.key == key; });
}

bool SettingsStore::Attempt(const Pending& p) {
    SetBusyWait(kTryBusyWaitMs);
    try {
        Transaction([&] { p.write(*this); });
    } catch (const StoreError& e) {
        SetBusyWait(BusyWaitDefault());
        lastFailure_ = e.what();
        return false;
    }
    SetBusyWait(BusyWaitDefault());
    return true;
}

bool SettingsStore::TryWrite(std::string_view key, Value shown,
                             std::function<void(SettingsStore&)> write) {
    Pending p{std::string(key), std::move(shown), std::move(write)};
    // Taken out first: the strict writes inside would drop it anyway, and a newer value of
    // the key replaces an older one that still waits.
    DropPending(key);
    // While the file refuses writes, a new one waits its turn with the others instead of
    // holding up the frame for the file once more: the next retry writes them all.
    if (pending_.empty() && Attempt(p)) return true;
    pending_.push_back(std::move(p));
    return false;
}

bool SettingsStore::TrySetInt(std::string_view key, std::int32_t value) {
    return TryWrite(key, value,
                    [k = std::string(key), value](SettingsStore& s) { s.SetInt(k, value); });
}

bool SettingsStore::TrySetFloat(std::string_view key, float value) {
    return TryWrite(key, value,
                    [k = std::string(key), value](SettingsStore& s) { s.SetFloat(k, value); });
}

bool SettingsStore::TrySetString(std::string_view key, std::string_view value) {
    return TryWrite(
        key, std::string(value),
        [k = std::string(key), v = std::string(value)](SettingsStore& s) { s.SetString(k, v); });
}

bool SettingsStore::TryDeleteKey(std::string_view key) {
    return TryWrite(key, std::monostate{},
                    [k = std::string(key)](SettingsStore& s) { s.DeleteKey(k); });
}

bool SettingsStore::RetryPending() {
    while (!pending_.empty()) {
        // Out of the list while it runs, so its own strict writes cannot drop it from under us.
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        if (!Attempt(p)) {
            pending_.insert(pending_.begin(), std::move(p));
            return false;
        }
    }
    return true;
}

}  // namespace dm
