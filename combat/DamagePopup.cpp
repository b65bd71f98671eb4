#include "combat/DamagePopup.hpp"

void DamagePopup::Setup(const std::string& /*damageText*/, ColorType /*colorType*/, bool /*isCriticalHit*/,
                        bool /*isDodge*/, RPSResult /*rpsResult*/) {}
