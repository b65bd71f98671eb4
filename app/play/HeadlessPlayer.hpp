#pragma once
#include "app/play/DeathAnswer.hpp"
#include "platform/Component.hpp"

#include <cstdint>
#include <vector>

class GameManager;
class SkillSettingSlot;
class SkillSettingSlotController;

/// Stands in for the player's finger in a run without a window: a system popup with a single
/// button (the daily gift, the rebirth offer) is answered as soon as it has finished opening, and
/// so is the ad offered at death, as `onDeath` says.
class HeadlessPlayer : public engine::Component {
 public:
  DeathAnswer onDeath = DeathAnswer::Decline;
  /// Fills every unlocked empty slot through its choice popup, then taps the first usable skill.
  bool skillsAuto = false;
  /// False beside a play script, which answers the popups itself.
  bool answersPopups = true;
  /// Skills not tapped again, so that their slots come free for the autoplay's next choice.
  std::vector<int32_t> heldSkills;

  /// The local video then ends every show with the outcome asked for.
  void Start() override;
  void Update() override;

 private:
  void AnswerSystemPopup(const GameManager& game);
  void AnswerAdsPopup(const GameManager& game);
  void UseSkills();
  void FillEmptySlots(SkillSettingSlotController& controller, const std::vector<SkillSettingSlot*>& slots);

  /// Game time before which no skill is tapped again after a refusal.
  double quietUntil_ = 0;
  /// Game time since which the hero has been using the skill it is using (now, when none).
  double skillSince_ = 0;
  bool listening_ = false;
};
