#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"

/// The skills tab: how many levels one press of a level-up button tries to buy.
class SkillsTabController : public engine::Component {
 public:
  /// Set by the tab's multiplier buttons.
  MulNum multiplierNumber = MulNum::One;
};
