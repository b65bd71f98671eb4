#pragma once
#include "platform/Component.hpp"

/// Stages the rebirth after the last level. Only its entry points so far.
class RebirthController : public engine::Component {
 public:
  /// Set once the staging has been asked for.
  bool rebirthAnimationStarted = false;
  /// Set once the player has accepted the rebirth.
  bool warlockSpellStarted = false;

  void RebirthAnimationStart();
  void WarlockSpellStart();
};
