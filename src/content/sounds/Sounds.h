#pragma once
// Every sound of the game, synthesized in code and kept for the rest of the run: engines, bells,
// horns, weather, impacts and the clicks of the controls. A clip's length and rate are known
// from the start; its samples are made the first time they are wanted - on a sound device, the
// clip's first play (a loop a scene starts, as that scene loads) - so a headless run makes none.

#include <memory>
#include <span>
#include <string_view>

#include "audio/AudioClip.h"

namespace dm::content::sounds {

struct SoundInfo {
    std::string_view name;
    bool loop;  // made to repeat seamlessly
};

// The clip of that name, set up once and shared; its samples are made on first need. An unknown
// name gives a short silent clip and one line in the log.
std::shared_ptr<const AudioClip> Clip(std::string_view name);

// A freshly made clip of that name, not kept (for measuring the synthesis, and for holding a
// clip to its recipe); nullptr for a name the game does not have.
std::shared_ptr<const AudioClip> Synthesize(std::string_view name);

// Whether the game has a sound of that name.
bool Has(std::string_view name);

// Every sound there is, in a fixed order.
std::span<const SoundInfo> Catalogue();

}  // namespace dm::content::sounds
