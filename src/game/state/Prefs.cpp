#include "game/state/Prefs.h"

#include "core/World.h"
#include "store/SettingsStore.h"

namespace dm {

SettingsStore* Prefs::Store() {
    World* world = World::CurrentOrNull();
    return world ? world->Service<SettingsStore>() : nullptr;
}

bool Prefs::HasKey(std::string_view key) {
    SettingsStore* s = Store();
    return s && s->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
    if (SettingsStore* s = Store()) s->DeleteKey(key);
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t fallback) {
    SettingsStore* s = Store();
    return s ? s->GetInt(key, fallback) : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) {
    SettingsStore* s = Store();
    return s ? s->GetFloat(key, fallback) : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    SettingsStore* s = Store();
    return s ? s->GetString(key, fallback) : std::string(fallback);
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    if (SettingsStore* s = Store()) s->SetInt(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (SettingsStore* s = Store()) s->SetFloat(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (SettingsStore* s = Store()) s->SetString(key, value);
}

}  // namespace dm
