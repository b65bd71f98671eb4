#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"

/// The rare-item tab: how many units one press of a buy button asks for.
class RareItemTabController : public engine::Component {
 public:
  /// Set by the tab's multiplier row.
  MulNum multiplierNumber = MulNum::One;
};
