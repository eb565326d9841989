#include <array>
#include <map>
#include <string>

#include "content/sounds/Recipes.h"
#include "content/sounds/Sounds.h"
#include "core/Log.h"

namespace dm::content::sounds {

namespace {

struct Entry {
    SoundInfo info;
    Samples (*make)();
};

constexpr std::array kBank = {
    Entry{{"diesel_engine", true}, DieselEngine},
    Entry{{"steam_engine", true}, SteamEngine},
    Entry{{"pod_motor", true}, PodMotor},
    Entry{{"tug_engine", true}, TugEngine},
    Entry{{"thruster", true}, Thruster},
    Entry{{"hydraulic", true}, Hydraulic},
    Entry{{"wind", true}, Wind},
    Entry{{"under_water", true}, UnderWater},
    Entry{{"telegraph_bell", false}, TelegraphBell},
    Entry{{"ship_bell", false}, ShipBell},
    Entry{{"ship_horn", false}, ShipHorn},
    Entry{{"tug_horn", false}, TugHorn},
    Entry{{"traffic_horn", false}, TrafficHorn},
    Entry{{"warning_beep", false}, WarningBeep},
    Entry{{"spark", false}, Spark},
    Entry{{"collision_1", false}, CollisionBang},
    Entry{{"collision_2", false}, CollisionScrape},
    Entry{{"collision_3", false}, CollisionBreakUp},
    Entry{{"ship_explosion", false}, ShipExplosion},
    Entry{{"click", false}, Click},
    Entry{{"switch", false}, Switch},
};

constexpr std::array<SoundInfo, kBank.size()> Infos() {
    std::array<SoundInfo, kBank.size()> infos{};
    for (std::size_t i = 0; i < kBank.size(); ++i)
        infos[i] = kBank[i].info;
    return infos;
}
constexpr std::array kInfos = Infos();

// What a sound the game does not have plays: a moment of nothing.
constexpr float kUnknownSeconds = 0.1f;

// The sound bank of the run: each clip made the first time it is asked for. The game asks from
// its one thread.
struct Cache {
    std::array<std::shared_ptr<const AudioClip>, kBank.size()> clips;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> unknown;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

const Entry* Find(std::string_view name) {
    for (const Entry& e : kBank) {
        if (e.info.name == name) return &e;
    }
    return nullptr;
}

std::shared_ptr<const AudioClip> Make(const Entry& e) {
    Samples made = e.make();
    return AudioClip::FromSamples(std::string(e.info.name), std::move(made.samples), made.rate);
}

}  // namespace

std::shared_ptr<const AudioClip> Clip(std::string_view name) {
    Cache& cache = TheCache();
    if (const Entry* e = Find(name)) {
        auto& clip = cache.clips[static_cast<std::size_t>(e - kBank.data())];
        if (!clip) clip = Make(*e);
        return clip;
    }
    if (auto it = cache.unknown.find(name); it != cache.unknown.end()) return it->second;
    Log::Error("sounds: no sound is called \"" + std::string(name) + "\"; it stays silent");
    auto silent = AudioClip::Silent(std::string(name), kUnknownSeconds);
    cache.unknown.emplace(std::string(name), silent);
    return silent;
}

void BuildAll() {
    for (const Entry& e : kBank)
        Clip(e.info.name);
}

std::shared_ptr<const AudioClip> Synthesize(std::string_view name) {
    const Entry* e = Find(name);
    return e ? Make(*e) : nullptr;
}

bool Has(std::string_view name) {
    return Find(name) != nullptr;
}

std::span<const SoundInfo> Catalogue() {
    return kInfos;
}

}  // namespace dm::content::sounds
