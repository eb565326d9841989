/*
 * Passes reads and writes of settings to the current world's SettingsStore, looked up anew on each
 * call. Reads go through ReadOr, which turns a missing store or a StoreError into the caller's
 * default. Writes use the store's Try calls and are dropped when there is no store. The Get
 * overloads add a range check on top.
 */
#include "game/state/Prefs.h"

#include <cmath>

#include "core/Log.h"
#include "core/World.h"
#include "store/SettingsStore.h"

namespace dm {

namespace {

// A read the file refuses: the default, and a line in the log.
template <class T, class Read>
T ReadOr(T fallback, std::string_view key, Read&& read) {
    SettingsStore* s = Prefs::Store();
    if (!s) return fallback;
    try {
        return read(*s);
    } catch (const StoreError& e) {
        Log::Error(std::string(e.what()) + " (\"" + std::string(key) + "\" reads as its default)");
        return fallback;
    }
}

}  // namespace

SettingsStore* Prefs::Store() {
    World* world = World::CurrentOrNull();
    return world ? world->Service<SettingsStore>() : nullptr;
}

bool Prefs::HasKey(std::string_view key) {
    return ReadOr(false, key, [key](SettingsStore& s) { return s.HasKey(key); });
}

void Prefs::DeleteKey(std::string_view key) {
    if (SettingsStore* s = Store()) s->TryDeleteKey(key);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
    return ReadOr(fallback, key, [&](SettingsStore& s) { return s.GetInt(key, fallback); });
}

float Prefs::GetFloat(std::string_view key, float fallback) {
    return ReadOr(fallback, key, [&](SettingsStore& s) { return s.GetFloat(key, fallback); });
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    // ReadOr takes its return type from the fallback, so this must be a std::string for the text
    // to be returned by value and not as a view.
    return ReadOr(std::string(fallback), key,
                  [&](SettingsStore& s) { return s.GetString(key, fallback); });
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    if (SettingsStore* s = Store()) s->TrySetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    // The value stored before stays as it is.
    if (!std::isfinite(value)) return;
    if (SettingsStore* s = Store()) s->TrySetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (SettingsStore* s = Store()) s->TrySetString(key, value);
}

// A stored Quality of 7 is outside 0..2 and so reads as 2.
std::int32_t Prefs::Get(const keys::IntSetting& setting) {
    return setting.Valid(GetInt(setting.key, setting.fallback));
}

float Prefs::Get(const keys::FloatSetting& setting) {
    return setting.Valid(GetFloat(setting.key, setting.fallback));
}

bool Prefs::Update(std::string_view key, std::string shown,
                   std::function<void(SettingsStore&)> write) {
    SettingsStore* s = Store();
    // With no store this is false too, and `write` never runs.
    return s && s->TryWrite(key, std::move(shown), std::move(write));
}

}  // namespace dm
