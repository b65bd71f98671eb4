#include "rebirth/RebirthController.hpp"

void RebirthController::RebirthAnimationStart() { rebirthAnimationStarted = true; }

void RebirthController::WarlockSpellStart() { warlockSpellStarted = true; }
