#pragma once
#include <string>

#include "platform/Component.hpp"

/// Checks, every game minute, what must always hold of a running game: stacks within 0 and their
/// cap, the day's ad count within its maximum, life and mana within 0 and their maxima, and the
/// dungeon level within the table. The first broken rule is written into `failure` with the frame
/// and the state, and the watch stops looking.
class InvariantWatch : public engine::Component {
 public:
  static constexpr double CHECK_SECONDS = 60;

  /// Where the first broken rule goes; must outlive the scene.
  std::string* failure = nullptr;
  /// Rounds of checks so far.
  int checks = 0;

  void Update() override;
  /// The broken rule, or empty when everything holds.
  static std::string Check();

 private:
  double nextCheck_ = CHECK_SECONDS;
};
