#pragma once
#include "platform/Component.hpp"

/// Stages the rebirth after the last level. Only its entry point so far.
class RebirthController : public engine::Component {
 public:
  /// Set once the staging has been asked for.
  bool rebirthAnimationStarted = false;

  void RebirthAnimationStart();
};
