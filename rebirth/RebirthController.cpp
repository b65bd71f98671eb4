#include "rebirth/RebirthController.hpp"

void RebirthController::RebirthAnimationStart() { rebirthAnimationStarted = true; }
