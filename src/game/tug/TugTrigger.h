#pragma once
// The volume round the berth that calls the tugs when the player's ship enters it. A second,
// farther one calls them earlier when there is wind; without wind it removes itself. Each
// fires once, and the tugs answer only the first call.

#include "core/Component.h"
#include "core/Object.h"

namespace dm {

class AudioSource;
class Collider;
class GameDisp;
class Tug3D;

class TugTrigger : public Component {
public:
    Ref<Tug3D> tugBlue, tugYellow;
    Ref<AudioSource> tugHorn;
    Ref<Collider> volume;  // disabled in the template; enabled once the level is laid out
    Ref<GameDisp> gameDisp;
    bool isFarTrigger = false;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine EnableVolume();
};

}  // namespace dm
