#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "app/play/AutoplayPolicy.hpp"
#include "platform/Component.hpp"

struct WeaponTables;
struct ArmorTables;
class HeadlessPlayer;
class PacingTimeline;
class PlayerStatusManager;
class SkillSettingSlot;

/// Plays the economy as a sensible player would, through the screens' own buttons: it buys the
/// upgrade with the best gain per orb, wears the weapon and armor that pay best against the
/// enemies on the field, keeps the best skills for those weapons in the slots, unlocks skill
/// slots, multipliers and rare items with seal stones, and keeps the mixer busy.
/// The battle itself, the skill taps and the popups are the headless player's.
class Autoplay : public engine::Component {
 public:
  AutoplayPolicy policy;
  /// The authored gear, for the worth of the next level; without them gear is not upgraded.
  const WeaponTables* weapons = nullptr;
  const ArmorTables* armors = nullptr;
  /// Told of every clear, death, rebirth and orb spent when set; must outlive the scene.
  PacingTimeline* timeline = nullptr;
  /// The finger that taps the skills, told which ones to leave so their slots come free; the
  /// same scene's, when set.
  HeadlessPlayer* player = nullptr;
  /// A careless player: it buys only every SLOPPY_PURCHASE_SECONDS and never turns to the heal and
  /// the shield when its life runs low.
  bool sloppy = false;
  static constexpr double SLOPPY_PURCHASE_SECONDS = 600;
  /// Takes the seal-stone drawer's rewarded ads while the day's counter is below its top.
  bool watchAds = false;

  /// Seconds of game time between two rounds of decisions.
  static constexpr double ROUND_SECONDS = 1;
  /// Purchases in one round at most, so a rich save cannot stall a frame.
  static constexpr int MAX_PURCHASES_PER_ROUND = 400;
  /// Seal stones left alone until the skill slots are open, and before a multiplier is bought.
  static constexpr int SPARE_SEAL_STONES = 30;
  /// Rolls of one mix at most.
  static constexpr int MAX_ROLLS_PER_MIX = 20;

  void Update() override;
  void OnDestroy() override;

  /// The purchases open now, priced as the tabs price them.
  std::vector<AutoplayOffer> Offers() const;
  /// Orbs owned, by stack index.
  static std::map<int32_t, int32_t> Wallet();

 private:
  void Follow();
  bool WatchAd();
  void SpendOrbs();
  bool Buy(const AutoplayOffer& offer);
  void WearGear();
  void ArrangeSkills();
  void SpendSealStones();
  bool AnswerSealStonePopup();
  void KeepSingleSteps();
  bool Mix();
  void WatchLife();

  double nextRound_ = 0;
  bool following_ = false;
  /// The damage dealt with each weapon family against what it promised, fading with time, so the
  /// gear follows what really kills fastest.
  std::array<WeaponRecord, 3> families_{};
  /// Fighting seconds with each weapon family worn, fading like the records.
  std::array<double, 3> wornSeconds_{};
  /// What the worn weapon promised per second over the last round, and the damage since.
  double promisedRate_ = 0;
  double dealtSince_ = 0;
  int worn_ = -1;
  bool counting_ = false;
  int damagedToken_ = 0;
  /// Whether the support slots are set for danger.
  bool wary_ = false;
  /// Game time of the careless player's next purchase round.
  double nextPurchase_ = 0;
};
