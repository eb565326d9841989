#pragma once
// The engine seen from the engine-room camera: its crank follows one propeller dial of the
// liner's telegraph, so the engine turns as fast as the shaft it drives.

#include "core/Object.h"
#include "game/bridge/CrankModel.h"

namespace dm {

class TitanicTelegraph;

class EngineRoom : public CrankModel {
public:
    int propInd = 0;  // which of the telegraph's dials drives this engine
    // The liner telegraph in play; found in the scene when not set.
    Ref<TitanicTelegraph> telegraph;

    void Update() override;
};

}  // namespace dm
