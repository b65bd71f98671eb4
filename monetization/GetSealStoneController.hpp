#pragma once
#include "platform/Component.hpp"
#include "platform/ui/Text.hpp"

/// The seal-stone drawer: the reward of the next rewarded ad of the day, and the combination of
/// gem fragments into seal stones.
class GetSealStoneController : public engine::Component {
 public:
  static constexpr int REWARD_DEFAULT = 10;
  static constexpr const char* REWARD_TEXT = "= #";
  /// Gem fragments one seal stone is made of.
  static constexpr int FRAGMENTS_PER_SEAL_STONE = 10;

  /// Both show the day's ad counter.
  engine::WeakRef<engine::Text> watchADCntText01;
  engine::WeakRef<engine::Text> watchADCntText02;
  engine::WeakRef<engine::Text> rewardDefaultText;
  engine::WeakRef<engine::Text> rewardCalcResultText;
  /// The reward of the next finished drawer ad; 0 until the drawer is first opened.
  int rewardSealStoneCnt = 0;

  void Start() override;

  /// Bound to the opening of the drawer: the next ad pays for seal stones.
  void OpenGetSealStoneDrawer();
  /// Recomputes the reward from the day's ad counter.
  void UpdateUI();
  /// Turns ten gem fragments into one seal stone.
  void CombineGemFragmentBtnClick();
};
