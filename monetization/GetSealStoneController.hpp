#pragma once
#include "platform/Component.hpp"

/// The seal-stone drawer: the reward of the next rewarded ad of the day.
class GetSealStoneController : public engine::Component {
 public:
  static constexpr int REWARD_DEFAULT = 10;

  /// The reward of the next finished drawer ad; 0 until the drawer is first opened.
  int rewardSealStoneCnt = 0;

  /// Recomputes the reward from the day's ad counter.
  void UpdateUI();
};
