#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/content/ContentLoader.hpp"
#include "app/play/BattleTally.hpp"
#include "app/scene/MainScene.hpp"
#include "combat/PlayerCharacter.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "skills/SkillSlot.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

struct SkillCase {
  const char* name;
  SkillId id;
  int weaponButton;  ///< the swap bar's button of the weapon the skill needs: 3 sword, 4 bow, 5 staff
  float pictureAfter;  ///< seconds from the tap to the middle of the effect
};
void PrintTo(const SkillCase& c, std::ostream* os) { *os << c.name; }

// Every skill tapped in the real battle with the weapon it needs. With SEALKEEP_PICTURES set to a
// folder, each leaves a picture of its effect in mid-flight there (scripts/skill-pictures).
class SkillEffects : public ::testing::TestWithParam<SkillCase> {
 protected:
  engine::Engine engine;
  std::unique_ptr<ContentLoader> content;
  BattleTally tally;
  fs::path data = testsupport::FreshDataFolder("sealkeep_effects");
  GameObject* canvas = nullptr;
  PlayerCharacter* hero = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    ASSERT_NO_FATAL_FAILURE(testsupport::RegisterMainScene(engine, content, testsupport::MainSceneKnobs().Headless().Tally(tally)));
    engine.scenes.LoadScene(kMainSceneName);
    engine.RunFor(3.5);  // the daily gift opens and is taken
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
    hero = engine.FindGameObjectsWithTag("Player").front()->GetComponent<PlayerCharacter>();
  }
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  GameObject& Find(std::string_view path) const { return testsupport::FindPart(*canvas, path); }
  void Tap(GameObject& object) {
    const engine::Rect r = engine::RectTransform::Of(object).CanvasRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    engine.Step();
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
    engine.Step();
  }
  SkillSlot& Entry(int32_t key) const {
    for (SkillSlot* entry : canvas->GetComponentsInChildren<SkillSlot>(true)) {
      if (entry->skillKey == key) return *entry;
    }
    throw std::runtime_error("no entry");
  }
  void Picture(const std::string& name) { testsupport::Picture(engine, name); }

  // The skill unlocked (raised far above the hero's plain hits), its weapon worn, set in a slot,
  // mana full and the hero in the thick of a wave, so that the effect has something to hit.
  void ReadyInBattle(const SkillCase& c, SkillSettingSlot*& slot) {
    const int32_t key = ToInt(c.id);
    const bool support = IsSupportSkill(key);
    PlayerStatusManager& status = *PlayerStatusManager::instance;
    status.UnloackPlayerSkill(key);
    SkillSlot& entry = Entry(key);
    if (!support) entry.skillLevel = 100;
    if (InventorySlot* stones = InventoryManager::instance->FirstStack(ToInt(ItemIndex::ManaStone))) stones->AddStacks(5);
    Tap(Find("BattleArea/WeaponSwapBar/SwapButton" + std::to_string(c.weaponButton)));
    const int slotIdx = support ? 4 : 0;
    hero->skillSettingSlotController->OpenSkillSettingPopup(slotIdx);
    hero->skillSettingSlotController->CloseSkillSettingPopup(key);
    engine.RunFor(0.5);
    slot = Find("SkillBar/SkillSettingSlot" + std::to_string(slotIdx)).GetComponent<SkillSettingSlot>();
    ASSERT_EQ(slot->skillInfo, entry.skillInfo);
    for (int i = 0; i < 60 * 30; ++i) {
      if (hero->currentCharacterState == CharacterState::Attack && !engine.FindGameObjectsWithTag("Enemy").empty()) break;
      engine.Step();
    }
    ASSERT_EQ(hero->currentCharacterState, CharacterState::Attack);
    status.CurrentMana = status.maxMana;
  }
};

// The skill's own hit reaches an enemy standing in the battle area, and the tap spends the cost
// once and ends by itself. The skill is raised far above the hero's plain hits so that its damage
// stands out in the tally.
TEST_P(SkillEffects, TheSkillReachesTheEnemiesAndEndsByItself) {
  const SkillCase& c = GetParam();
  const int32_t key = ToInt(c.id);
  SkillSettingSlot* slot = nullptr;
  ASSERT_NO_FATAL_FAILURE(ReadyInBattle(c, slot));
  const SkillSlot& entry = Entry(key);
  const double dealt = tally.damageDealt;
  const int64_t spent = tally.manaSpent;
  Tap(slot->gameObject());
  engine.RunFor(c.pictureAfter);
  Picture(std::string("skill-") + c.name);
  engine.RunFor(2.6 - c.pictureAfter);

  EXPECT_EQ(tally.skillUses[key], 1);
  EXPECT_TRUE(tally.skillRefusals.empty());
  EXPECT_EQ(tally.manaSpent - spent, static_cast<int64_t>(std::nearbyint(entry.skillInfo->manaCost)));
  EXPECT_EQ(hero->skillId, SkillId::None);
  if (!IsSupportSkill(key)) {
    EXPECT_GE(tally.damageDealt - dealt, 0.5 * entry.skillInfo->SkillDamage(entry.skillLevel))
        << "the skill's hit missed the enemies";
  }
}

// Changing armor while a skill plays is allowed, and must neither cut the skill before its effect
// nor leave the hero holding it: the other slots stay shut until the skill ends.
class AttackingSkill : public SkillEffects {};

TEST_P(AttackingSkill, AnArmorChangeInTheMiddleOfItLetsItFinish) {
  const SkillCase& c = GetParam();
  const int32_t key = ToInt(c.id);
  SkillSettingSlot* slot = nullptr;
  ASSERT_NO_FATAL_FAILURE(ReadyInBattle(c, slot));
  const SkillSlot& entry = Entry(key);
  const double dealt = tally.damageDealt;
  Tap(slot->gameObject());
  engine.RunFor(0.05);
  ASSERT_EQ(hero->skillId, c.id);
  Tap(Find("BattleArea/WeaponSwapBar/SwapButton1"));
  engine.RunFor(2.6);

  EXPECT_EQ(hero->skillId, SkillId::None) << "the hero still holds the skill";
  EXPECT_GE(tally.damageDealt - dealt, 0.5 * entry.skillInfo->SkillDamage(entry.skillLevel))
      << "the skill was cut before its effect";
}

const SkillCase kAttackingSkills[] = {
    {"Thrust", SkillId::Thrust, 3, 0.35f},         {"SwordBeam", SkillId::SwordBeam, 3, 0.5f},
    {"ChargeAttack", SkillId::ChargeAttack, 3, 0.82f}, {"DoubleShot", SkillId::DoubleShot, 4, 0.55f},
    {"ChargeShot", SkillId::ChargeShot, 4, 1.0f},  {"ArrowRain", SkillId::ArrowRain, 4, 1.6f},
    {"Blizzard", SkillId::Blizzard, 5, 1.2f},      {"PoisonCloud", SkillId::PoisonCloud, 5, 1.2f},
    {"MeteorStrike", SkillId::MeteorStrike, 5, 1.9f}};
const SkillCase kSupportSkills[] = {{"SpeedUp", SkillId::SpeedUp, 3, 0.6f},
                                    {"DefenceUp", SkillId::DefenceUp, 3, 0.6f},
                                    {"Recharge", SkillId::Recharge, 3, 0.6f},
                                    {"CriticalUp", SkillId::CriticalUp, 4, 0.6f},
                                    {"DamageUp", SkillId::DamageUp, 5, 0.6f}};
std::string CaseName(const ::testing::TestParamInfo<SkillCase>& info) { return info.param.name; }
std::vector<SkillCase> EverySkillCase() {
  std::vector<SkillCase> cases(std::begin(kAttackingSkills), std::end(kAttackingSkills));
  cases.insert(cases.end(), std::begin(kSupportSkills), std::end(kSupportSkills));
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EverySkill, SkillEffects, ::testing::ValuesIn(EverySkillCase()), CaseName);
INSTANTIATE_TEST_SUITE_P(EverySkill, AttackingSkill, ::testing::ValuesIn(kAttackingSkills), CaseName);

}  // namespace
