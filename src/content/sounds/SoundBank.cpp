#include <array>
#include <map>
#include <string>

#include "content/sounds/Recipes.h"
#include "content/sounds/Sounds.h"
#include "core/Log.h"

namespace dm::content::sounds {

namespace {

// Each sound with the frames and rate its recipe makes, so that a clip's length is known
// before its samples are (SoundsTest holds the two together).
struct Entry {
    SoundInfo info;
    Samples (*make)();
    std::size_t frames;
    int rate;
};

constexpr std::array kBank = {
    Entry{{"diesel_engine", true}, DieselEngine, 38400, 22050},
    Entry{{"steam_engine", true}, SteamEngine, 52920, 22050},
    Entry{{"pod_motor", true}, PodMotor, 44100, 22050},
    Entry{{"tug_engine", true}, TugEngine, 29440, 22050},
    Entry{{"thruster", true}, Thruster, 44100, 22050},
    Entry{{"hydraulic", true}, Hydraulic, 33075, 22050},
    Entry{{"wind", true}, Wind, 132300, 22050},
    Entry{{"under_water", true}, UnderWater, 110250, 22050},
    Entry{{"telegraph_bell", false}, TelegraphBell, 70560, 44100},
    Entry{{"ship_bell", false}, ShipBell, 66150, 22050},
    Entry{{"ship_horn", false}, ShipHorn, 70560, 22050},
    Entry{{"tug_horn", false}, TugHorn, 35280, 22050},
    Entry{{"traffic_horn", false}, TrafficHorn, 99225, 22050},
    Entry{{"warning_beep", false}, WarningBeep, 18522, 44100},
    Entry{{"spark", false}, Spark, 176400, 22050},
    Entry{{"collision_1", false}, CollisionBang, 77175, 22050},
    Entry{{"collision_2", false}, CollisionScrape, 99225, 22050},
    Entry{{"collision_3", false}, CollisionBreakUp, 319725, 22050},
    Entry{{"ship_explosion", false}, ShipExplosion, 154350, 22050},
    Entry{{"click", false}, Click, 1764, 44100},
    Entry{{"switch", false}, Switch, 6615, 44100},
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

// The sound bank of the run: each clip set up the first time it is asked for, its samples made
// the first time they are wanted. The game asks for clips from its one thread.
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

std::shared_ptr<const AudioClip> MakeToOrder(const Entry& e) {
    return AudioClip::MadeToOrder(std::string(e.info.name), e.frames, e.rate,
                                  [make = e.make] { return make().samples; });
}

}  // namespace

std::shared_ptr<const AudioClip> Clip(std::string_view name) {
    Cache& cache = TheCache();
    if (const Entry* e = Find(name)) {
        auto& clip = cache.clips[static_cast<std::size_t>(e - kBank.data())];
        if (!clip) clip = MakeToOrder(*e);
        return clip;
    }
    if (auto it = cache.unknown.find(name); it != cache.unknown.end()) return it->second;
    Log::Error("sounds: no sound is called \"" + std::string(name) + "\"; it stays silent");
    auto silent = AudioClip::Silent(std::string(name), kUnknownSeconds);
    cache.unknown.emplace(std::string(name), silent);
    return silent;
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
