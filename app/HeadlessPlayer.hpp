#pragma once
#include "platform/Component.hpp"

/// Stands in for the player's finger in a run without a window: a system popup with a single
/// button (the daily gift, the rebirth offer) is answered as soon as it has finished opening.
class HeadlessPlayer : public engine::Component {
 public:
  void Update() override;
};
