#pragma once
#include <string>

#include "core/Enums.hpp"
#include "platform/Component.hpp"

/// The damage number that rises and fades over a hit.
class DamagePopup : public engine::Component {
 public:
  void Setup(const std::string& damageText, ColorType colorType, bool isCriticalHit, bool isDodge,
             RPSResult rpsResult);
};
