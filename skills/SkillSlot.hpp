#pragma once
#include <cstdint>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "progression/PurchaseRun.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
struct SkillInfo;
class SkillsTabController;

/// One entry of the skills list: shows the skill's level, damage, description and price, and buys
/// levels with orbs of its family. Its object is tagged "SkillSlot"; the other screens read a
/// skill's current level here.
class SkillSlot : public engine::Component {
 public:
  static constexpr int32_t MAX_SKILL_LEVEL = 100;
  static constexpr const char* MAX_TEXT = "MAX";
  static constexpr const char* TAG = "SkillSlot";

  /// The skill id of this entry (a SkillId value).
  int32_t skillKey = 0;
  /// The scene's record of the skill.
  SkillInfo* skillInfo = nullptr;
  /// 0 while locked.
  int32_t skillLevel = 0;
  engine::Image* iconImage = nullptr;
  engine::Text* skillLevelText = nullptr;
  engine::Text* skillDamageText = nullptr;
  engine::Text* skillDescriptionText = nullptr;
  /// Orbs for the next level.
  int32_t nextUpgradeCost = 0;
  /// The price, "MAX" at the top level; may be absent.
  engine::Text* skillUpgradeCostText = nullptr;
  engine::Button* skillUpButton = nullptr;
  bool skillUnLocked = false;
  SkillsTabController* skillsTabController = nullptr;

  int32_t SkillKey() const { return skillKey; }

  /// Follows the text-table loads, so a change of language redraws the entry.
  void Start() override;
  void OnDestroy() override;

  /// Reads the entry's level and lock state from the hero's skills and refreshes it.
  void InitSkillSlot();
  /// Marks the entry unlocked at `playerSkillLevel` and refreshes it.
  void UnLockedSkill(int32_t playerSkillLevel);
  /// Refreshes every label, and the level shown on an equipped copy of the skill.
  void UpdateSkillSlotUI();
  /// The next `units` levels together, up to the top one, and how many of them `orbs` pay.
  RunPrice PriceOfRun(int units, long long orbs) const;
  /// Whether the level button prices levels (unlocked, levelled, below the top).
  bool PricesLevels() const;
  /// Buys up to the tab's multiplier of levels, one at a time, while the orbs last.
  void ClickSkillUpButton();

  /// The family's orb stack index (6, 7, 8), or -1 for a support skill.
  static int32_t OrbIndex(const SkillInfo& info);
  /// The text keys of the three gems whose mix with a skill stone may teach `skillKey` (its gem
  /// code counts a ruby 1, an emerald 4, a sapphire 16 and a crystal 0); empty for a key no mix
  /// teaches.
  static std::vector<std::string> MixGemKeys(int32_t skillKey);

 private:
  void Subscribe();

  engine::Event<>::Token textSubscription_ = 0;
  bool subscribed_ = false;
};
