/*
 * Tests the skills from the price and damage formulas up to a hero who triggers, pays for, cools
 * down and ends them. The fixture builds a small scene by hand: one record per catalogue skill is
 * shared by its list entry and by the bar slot it is equipped in, and the status's two
 * dictionaries say which skills and slots are open. A test first calls FirstStart, which fills
 * those dictionaries and runs a frame, then equips slots and acts through the entries, slots,
 * controller or hero. Time passes only through engine steps of a sixtieth of a second, so the
 * waits are exact frame counts. Sounds are checked through the log.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "combat/PlayerCharacter.hpp"
#include "core/Enums.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/SoundManager.hpp"
#include "gameflow/GameManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "skills/SkillSlot.hpp"
#include "skills/SkillsTabController.hpp"

namespace {

using engine::GameObject;

// The price is the base times the multiplier to the power of the level: 10 * 1.1 = 11 at level 1,
// and the bare base 10 at level 0. With a multiplier of 1 the base reaches the rounding unchanged,
// which is how the exact halves are tested.
TEST(SkillInfo, UpgradeCostIsSinglePrecisionRoundedToTheNearest) {
  EXPECT_EQ(SkillInfo::UpgradeCost(10, 1.1f, 1), 11);
  EXPECT_EQ(SkillInfo::UpgradeCost(10, 1.1f, 5), 16);  // 16.1051
  EXPECT_EQ(SkillInfo::UpgradeCost(10, 1.1f, 0), 10);
  // 2.5 and 3.5 go to the even neighbour.
  EXPECT_EQ(SkillInfo::UpgradeCost(2.5f, 1, 3), 2);
  EXPECT_EQ(SkillInfo::UpgradeCost(3.5f, 1, 3), 4);
}

// The 18 is 10 + 4 * 2. Each sum ends in exactly one half, so the results show that halves go to
// the even neighbour: down to 22, but up to 26.
TEST(SkillInfo, DamageAddsTheWholeLevelPartToTheScaledAttributeDamage) {
  EXPECT_FLOAT_EQ(SkillInfo::SkillDamage(1.5f, 3, 10, 4, 2), 22);   // 4.5 + 18 = 22.5 -> 22
  EXPECT_FLOAT_EQ(SkillInfo::SkillDamage(1.5f, 5, 10, 4, 2), 26);   // 7.5 + 18 = 25.5 -> 26
  EXPECT_FLOAT_EQ(SkillInfo::SkillDamage(0.5f, 5, 0, 0, 0), 2);     // 2.5 -> 2
}

// The rate is cooldown over maxCooldown: 3 / 4 = 0.75, while 9 / 4 is cut to 1. A skill without a
// cooldown gives 0 instead of a division by zero.
TEST(SkillInfo, CooldownRateIsClampedAndZeroWithoutCooldown) {
  SkillInfo info;
  info.maxCooldown = 0;
  info.cooldown = 3;
  EXPECT_FLOAT_EQ(info.CoodownRate(), 0);
  info.maxCooldown = 4;
  EXPECT_FLOAT_EQ(info.CoodownRate(), 0.75f);
  info.cooldown = 9;
  EXPECT_FLOAT_EQ(info.CoodownRate(), 1);
}

// Skill entries and the seven slots with their controller, a hero tagged "Player", the player
// status with its two dictionaries, and the orb and seal-stone stacks. A sound manager without
// clips names every clip asked for in a warning, which is how the tests hear the sounds.
struct SkillsFixture : ::testing::Test {
  engine::Engine engine;
  // Entries keep pointers to these elements, so the vector must not grow once the first pointer is
  // taken; SetUp therefore fills it completely before it builds the entries.
  std::vector<SkillInfo> records;
  // The scene owns the entries and slots; the fixture only keeps pointers to them.
  std::vector<SkillSlot*> entries;
  std::array<SkillSettingSlot*, 7> slots{};
  SkillSettingSlotController* controller = nullptr;
  SkillsTabController* tab = nullptr;
  PlayerStatusManager* status = nullptr;
  PlayerCharacter* hero = nullptr;
  InventorySlot* redOrbs = nullptr;
  InventorySlot* sealStones = nullptr;

  // Gives every skill the same round numbers, so expected values can be worked out by hand: level
  // 1 costs 11 orbs to raise, and a cooldown lasts 4 seconds. Mana and mana stone costs are not
  // set here; a test that needs one sets it on the record.
  static SkillInfo Record(SkillId id, SkillType family) {
    SkillInfo info;
    info.skillKey = static_cast<int32_t>(id);
    info.skillType = family;
    info.skillUpgradeBaseCost = 10;
    info.skillUpgradeCostMultiplier = 1.1f;
    info.skillBaseDamage = 10;
    info.skillDamagePerLevel = 4;
    info.skillDmgMultiplier = 1;
    info.maxCooldown = 4;
    info.description_EN = "desc";
    return info;
  }

  void SetUp() override {
    // Objects are created in the active scene, so an empty scene has to be loaded and stepped
    // before the first of them.
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    for (const SkillCatalogueEntry& known : SKILL_CATALOGUE) records.push_back(Record(known.id, known.family));
    // The scope lasts until SetUp returns and no frame runs inside it. The first frame after it is
    // the one in FirstStart, when the dictionaries are already set.
    engine::Engine::BuildScope build(engine);
    Object("SoundManager").AddComponent<SoundManager>();
    GameObject& bag = Object("Inventory");
    // The orb and stone stacks hang under this tagged object, and a later test finds it by the tag
    // to add one more stack.
    bag.tag = "InventoryUI";
    redOrbs = &Object("RedOrbs", &bag).AddComponent<InventorySlot>();
    redOrbs->slotIndex = static_cast<int32_t>(ItemIndex::RedOrb);
    sealStones = &Object("SealStones", &bag).AddComponent<InventorySlot>();
    sealStones->slotIndex = static_cast<int32_t>(ItemIndex::SealStone);
    Object("InventoryManager").AddComponent<InventoryManager>();
    status = &Object("PlayerStatusManager").AddComponent<PlayerStatusManager>();
    GameObject& player = Object("Hero");
    player.tag = "Player";
    hero = &player.AddComponent<PlayerCharacter>();
    status->playerCharacter = hero;

    tab = &Object("SkillsTab").AddComponent<SkillsTabController>();
    for (SkillInfo& info : records) {
      GameObject& object = Object(("SkillSlot" + std::to_string(info.skillKey)).c_str());
      object.tag = SkillSlot::TAG;
      auto& entry = object.AddComponent<SkillSlot>();
      entry.skillKey = info.skillKey;
      // The entry points at the shared record instead of copying it, so a cost or cooldown changed
      // through an entry is also seen by the slot the skill is equipped in.
      entry.skillInfo = &info;
      entry.skillsTabController = tab;
      entry.skillLevelText = &Object("Level", &object).AddComponent<engine::Text>();
      entry.skillDamageText = &Object("Damage", &object).AddComponent<engine::Text>();
      entry.skillDescriptionText = &Object("Description", &object).AddComponent<engine::Text>();
      entry.skillUpgradeCostText = &Object("Cost", &object).AddComponent<engine::Text>();
      entry.iconImage = &Object("Icon", &object).AddComponent<engine::Image>();
      entry.skillUpButton = &object.AddComponent<engine::Button>();
      entries.push_back(&entry);
    }
    GameObject& bar = Object("SkillBar");
    bar.tag = SkillSettingSlotController::TAG;
    controller = &bar.AddComponent<SkillSettingSlotController>();
    hero->skillSettingSlotController = controller;
    for (int i = 0; i < 7; ++i) {
      GameObject& object = Object(("Slot" + std::to_string(i)).c_str(), &bar);
      object.tag = SkillSettingSlot::TAG;
      object.AddComponent<engine::Button>();
      // Unlike the two texts below, these images are not handed to the slot, which has to find
      // them itself. Their names, and their place before the slot component, matter for that.
      for (const char* child : {"Icon", "Cover", "Border"}) Object(child, &object).AddComponent<engine::Image>();
      auto& slot = object.AddComponent<SkillSettingSlot>();
      slot.skillSettingSlotIdx = i;
      slot.levelText = &Object("LevelText", &object).AddComponent<engine::Text>();
      slot.helpText = &Object("HelpText", &object).AddComponent<engine::Text>();
      slots[static_cast<size_t>(i)] = &slot;
    }
  }

  GameObject& Object(const char* name, GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  SkillSlot& Entry(SkillId id) {
    for (SkillSlot* entry : entries) {
      if (entry->skillKey == static_cast<int32_t>(id)) return *entry;
    }
    // Throwing stops the test at once with a clear message, where a null result would only fail
    // later at some field access.
    throw std::runtime_error("no entry");
  }

  /// A first start: the four starting skills at level 1, slots 0 and 4 open.
  void FirstStart(engine::IntDictionary skills = {{801, 1}, {804, 1}, {816, 1}, {800, 1}},
                  engine::IntDictionary setting = {{0, -1}, {4, -1}}) {
    // In the setting, a slot missing from the dictionary is locked, and one with -1 is open but
    // empty. Both dictionaries must be in place before the step, as entries and slots take their
    // first state from them.
    status->SetPlayerSkill(std::move(skills));
    status->SetPlayerSkillSetting(std::move(setting));
    engine.Step();
  }

  // Writes the setting directly and lets the slot read it again, which goes round the checks of
  // SetSkill. The skill has to be among those given to FirstStart.
  void Equip(int slot, SkillId id) {
    status->GetPlayerSkillSetting()->Set(slot, static_cast<int32_t>(id));
    slots[static_cast<size_t>(slot)]->InitSkillSettingSlot();
  }

  // Rebuilds the warning a missing clip leaves. The capture has to exist before the action, and a
  // shared one has to be cleared between two actions, or an earlier sound would still be found.
  static bool Heard(const engine::LogCapture& log, const std::string& clip) {
    return log.Contains(engine::LogLevel::Warning, clip + " is not Contained");
  }
};

// The sword beam is missing from the starting skills and thrust is among them at level 1, so one
// start shows both kinds of row.
TEST_F(SkillsFixture, LockedEntryShowsDashesTheLockedIconAndAButtonThatSaysLocked) {
  FirstStart();
  SkillSlot& beam = Entry(SkillId::SwordBeam);
  EXPECT_FALSE(beam.skillUnLocked);
  EXPECT_EQ(beam.skillLevelText->text, "-");
  EXPECT_EQ(beam.skillDamageText->text, "-");
  EXPECT_EQ(beam.skillDescriptionText->text, "SKILL LOCKED");
  EXPECT_EQ(beam.skillUpgradeCostText->text, "Locked");
  // Pressable, so that a tap can say how the skill is unlocked; it buys nothing.
  EXPECT_TRUE(beam.skillUpButton->interactable);
  beam.ClickSkillUpButton();
  EXPECT_FALSE(beam.skillUnLocked);
  EXPECT_EQ(beam.skillLevel, 0);
  EXPECT_FLOAT_EQ(beam.iconImage->color.a, 0.6f);

  SkillSlot& thrust = Entry(SkillId::Thrust);
  EXPECT_EQ(thrust.skillLevelText->text, "1");
  EXPECT_EQ(thrust.skillUpgradeCostText->text, "11");
  EXPECT_EQ(thrust.skillDescriptionText->text, "desc");
  EXPECT_TRUE(thrust.skillUpButton->interactable);
}

// A locked row names the gems that teach its skill: the gem code of the mixer's recipes.
TEST(SkillMixHint, NamesTheGemsOfTheSkillsGemCode) {
  using Keys = std::vector<std::string>;
  // The lists fit a code of key minus 800 in which a ruby counts 1, an emerald 4 and a sapphire
  // 16, with crystals filling up to three gems: 817 gives 17 = 16 + 1, a sapphire, a ruby and one
  // crystal. 849 gives 49 = 3 * 16 + 1, one gem too many, so the list is empty.
  EXPECT_EQ(SkillSlot::MixGemKeys(800), (Keys{"crystal", "crystal", "crystal"}));
  EXPECT_EQ(SkillSlot::MixGemKeys(802), (Keys{"ruby", "ruby", "crystal"}));
  EXPECT_EQ(SkillSlot::MixGemKeys(805), (Keys{"ruby", "emerald", "crystal"}));
  EXPECT_EQ(SkillSlot::MixGemKeys(817), (Keys{"ruby", "sapphire", "crystal"}));
  EXPECT_EQ(SkillSlot::MixGemKeys(821), (Keys{"ruby", "emerald", "sapphire"}));
  EXPECT_EQ(SkillSlot::MixGemKeys(848), (Keys{"sapphire", "sapphire", "sapphire"}));
  EXPECT_TRUE(SkillSlot::MixGemKeys(799).empty());
  EXPECT_TRUE(SkillSlot::MixGemKeys(815).empty());  // four gems' worth
  EXPECT_TRUE(SkillSlot::MixGemKeys(849).empty());
}

// One press of the level button: the levels it asks for, the orbs at hand, and the level, sound
// and price label it should leave.
struct LevelRun {
  const char* name;
  MulNum multiplier;
  int32_t startLevel;
  int32_t orbs;  ///< -1: exactly enough for three levels
  int32_t expectedLevel;
  const char* sound;
  const char* costLabel;
};

class SkillLevelRun : public SkillsFixture, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(SkillLevelRun, BuysUnitByUnitWhileTheOrbsLast) {
  const LevelRun& run = GetParam();
  FirstStart({{801, run.startLevel}});
  SkillSlot& thrust = Entry(SkillId::Thrust);
  // Each level's price is rounded by itself before the sum: from level 1 that is 11 + 12 + 13 = 36
  // orbs, where the exact prices are 11, 12.1 and 13.31.
  const int32_t threeLevels = SkillInfo::UpgradeCost(10, 1.1f, run.startLevel) +
                              SkillInfo::UpgradeCost(10, 1.1f, run.startLevel + 1) +
                              SkillInfo::UpgradeCost(10, 1.1f, run.startLevel + 2);
  redOrbs->totalStacks = run.orbs < 0 ? threeLevels : run.orbs;
  tab->multiplierNumber = run.multiplier;
  // The run's price on the button is what the press then takes.
  const long long orbsBefore = redOrbs->totalStacks;
  // Asked for before the press, because the press changes both the level and the stack the price
  // depends on. The part the orbs can pay must match what the press really buys and takes.
  const RunPrice price = thrust.PriceOfRun(ToInt(run.multiplier), orbsBefore);
  engine::LogCapture log;
  thrust.ClickSkillUpButton();
  EXPECT_EQ(thrust.skillLevel, run.expectedLevel);
  EXPECT_EQ(thrust.skillLevel - run.startLevel, price.affordable);
  EXPECT_EQ(orbsBefore - redOrbs->totalStacks, price.affordableTotal);
  EXPECT_EQ(status->GetPlayerSkill()->Get(801, 0), run.expectedLevel);
  EXPECT_TRUE(Heard(log, run.sound));
  EXPECT_EQ(thrust.skillUpgradeCostText->text, run.costLabel);
  if (run.orbs < 0) {
    EXPECT_EQ(redOrbs->totalStacks, 0);
  }
}

// A run that can pay for only some of its levels buys those and still sounds like a success; the
// refusal sound belongs to a run that buys nothing. From level 98 a run of a hundred ends after
// two levels, because 100 is the top.
INSTANTIATE_TEST_SUITE_P(
    Orbs, SkillLevelRun,
    ::testing::Values(LevelRun{"OneAffordable", MulNum::One, 1, 11, 2, "DM-CGS-01 (Click)", "12"},
                      LevelRun{"OneShort", MulNum::One, 1, 10, 1, "Click_Electronic_02 (Can't)", "11"},
                      // 10 x 1.1^4 = 14.641 is the fourth level's price.
                      LevelRun{"TenWithOrbsForThree", MulNum::Ten, 1, -1, 4, "DM-CGS-01 (Click)", "15"},
                      LevelRun{"TenWithNone", MulNum::Ten, 1, 0, 1, "Click_Electronic_02 (Can't)", "11"},
                      LevelRun{"HundredStopsAtTheTop", MulNum::Hundred, 98, 1'000'000'000, 100, "DM-CGS-01 (Click)",
                               "MAX"}),
    [](const ::testing::TestParamInfo<LevelRun>& info) { return std::string(info.param.name); });

// With a million orbs the refusal cannot come from the price. Skill 800 is refused for its family
// and 801 for its level of 100. Each turn has a capture of its own, so each skill must be heard
// refusing.
TEST_F(SkillsFixture, SupportAndTopLevelSkillsOnlyRefuse) {
  FirstStart({{800, 1}, {801, 100}});
  redOrbs->totalStacks = 1'000'000;
  for (SkillId id : {SkillId::SpeedUp, SkillId::Thrust}) {
    engine::LogCapture log;
    Entry(id).ClickSkillUpButton();
    EXPECT_TRUE(Heard(log, "Click_Electronic_02 (Can't)"));
  }
  EXPECT_EQ(Entry(SkillId::SpeedUp).skillLevel, 1);
  EXPECT_EQ(Entry(SkillId::Thrust).skillLevel, 100);
  EXPECT_EQ(redOrbs->totalStacks, 1'000'000);
}

TEST_F(SkillsFixture, ALevelBoughtShowsOnTheEquippedCopy) {
  FirstStart();
  Equip(0, SkillId::Thrust);
  EXPECT_EQ(slots[0]->levelText->text, "LV  1");
  redOrbs->totalStacks = 100;
  Entry(SkillId::Thrust).ClickSkillUpButton();
  EXPECT_EQ(slots[0]->levelText->text, "LV  2");
}

// Covers the four states of a setting: an equipped skill, -1 and 0, which both mean open but
// empty, and slot 3, which has no entry and stays locked.
TEST_F(SkillsFixture, SlotsFollowTheSavedDictionary) {
  FirstStart({{801, 3}, {804, 1}, {800, 1}}, {{0, 801}, {1, -1}, {2, 0}, {4, 800}});
  EXPECT_FALSE(slots[0]->slotEmpty);
  EXPECT_EQ(slots[0]->skillInfo, Entry(SkillId::Thrust).skillInfo);
  EXPECT_EQ(slots[0]->levelText->text, "LV  3");
  for (int empty : {1, 2}) {
    EXPECT_TRUE(slots[static_cast<size_t>(empty)]->slotUnlocked) << empty;
    EXPECT_TRUE(slots[static_cast<size_t>(empty)]->slotEmpty) << empty;
    EXPECT_FLOAT_EQ(slots[static_cast<size_t>(empty)]->helpText->color.a, 0.4f) << empty;
  }
  EXPECT_FALSE(slots[3]->slotUnlocked);
  EXPECT_FALSE(slots[4]->slotEmpty);
}

TEST_F(SkillsFixture, APlacementOfALockedSkillOrIntoALockedSlotChangesNothing) {
  FirstStart();
  engine::LogCapture log;
  slots[0]->SetSkill(static_cast<int32_t>(SkillId::SwordBeam), nullptr, true);
  slots[1]->SetSkill(static_cast<int32_t>(SkillId::Thrust), nullptr, true);
  // One error for each refused placement. The default 99 in the last check tells a lost entry from
  // the stored -1.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
  EXPECT_TRUE(slots[0]->slotEmpty);
  EXPECT_FALSE(slots[1]->slotUnlocked);
  EXPECT_EQ(status->GetPlayerSkillSetting()->Get(0, 99), -1);
}

// A hold shorter than the delay is a use; a hold of the delay opens the choice popup and its
// release is no use. A use is heard as a click.
TEST_F(SkillsFixture, AShortPressUsesTheSkillAndAHoldOfTheDelayOpensTheChoice) {
  FirstStart();
  Equip(0, SkillId::Thrust);
  // Sends a tap's calls in their order: down, the held frames, up, then the click. The click also
  // comes after a long hold, so the slot itself has to remember that the hold was already used up.
  const auto press = [&](int frames) {
    slots[0]->OnPointerDown();
    for (int i = 0; i < frames; ++i) engine.Step();
    slots[0]->OnPointerUp();
    slots[0]->ClickSkillButton();
  };
  engine::LogCapture log;
  press(59);  // 0.983 s
  EXPECT_TRUE(Heard(log, "DM-CGS-01 (Click)"));
  EXPECT_FALSE(Heard(log, "Mouse Clicks (Skill Btn Press)"));
  // The controller's index is the slot the choice popup is open for; -1 means that it is closed.
  EXPECT_EQ(controller->currentSkillSettingSlotIdx, -1);

  slots[0]->SetSkillUseEnd();  // the use's cooldown would keep the hold from opening the choice
  log.Clear();
  press(60);  // 1 s
  EXPECT_TRUE(Heard(log, "Mouse Clicks (Skill Btn Press)"));
  EXPECT_FALSE(Heard(log, "DM-CGS-01 (Click)"));
  EXPECT_EQ(controller->currentSkillSettingSlotIdx, 0);
}

TEST_F(SkillsFixture, AHoldOnACoolingSlotNeitherOpensTheChoiceNorUses) {
  FirstStart();
  Equip(0, SkillId::Thrust);
  slots[0]->SetSkillInUse();
  EXPECT_FALSE(slots[0]->button->interactable);
  engine::LogCapture log;
  slots[0]->OnPointerDown();
  // 70 frames are well past the delay of 60, so only the cooldown can be what keeps the popup
  // shut.
  for (int i = 0; i < 70; ++i) engine.Step();
  slots[0]->OnPointerUp();
  slots[0]->ClickSkillButton();
  EXPECT_FALSE(Heard(log, "Mouse Clicks (Skill Btn Press)"));
  EXPECT_FALSE(Heard(log, "DM-CGS-01 (Click)"));
  EXPECT_EQ(controller->currentSkillSettingSlotIdx, -1);

  // The cover shows what is left of the cooldown.
  slots[0]->skillInfo->cooldown = 1;
  engine.Step();
  EXPECT_FLOAT_EQ(slots[0]->coverImage->fillAmount, 0.75f);
  slots[0]->SetSkillUseEnd();
  EXPECT_FLOAT_EQ(slots[0]->coverImage->fillAmount, 0);
  EXPECT_FLOAT_EQ(slots[0]->skillInfo->cooldown, 0);
  EXPECT_TRUE(slots[0]->button->interactable);
}

TEST_F(SkillsFixture, ChoosingASkillAlreadyInASlotIsRefusedAndThePopupStays) {
  FirstStart({{801, 1}, {804, 1}}, {{0, 801}, {1, -1}});
  controller->OpenSkillSettingPopup(1);
  engine::LogCapture log;
  // Closing with a skill key is the player's choice. Skill 801 already sits in slot 0, so the
  // popup stays open for slot 1, and the next choice, 804, is accepted there.
  controller->CloseSkillSettingPopup(801);
  EXPECT_TRUE(Heard(log, "Click_Electronic_02 (Can't)"));
  EXPECT_TRUE(slots[1]->slotEmpty);
  EXPECT_EQ(controller->currentSkillSettingSlotIdx, 1);

  controller->CloseSkillSettingPopup(804);
  EXPECT_EQ(status->GetPlayerSkillSetting()->Get(1, 0), 804);
  EXPECT_EQ(controller->currentSkillSettingSlotIdx, -1);
}

struct SynergyCase {
  const char* name;
  std::vector<SkillId> main;
  float str, dex, intel, critical;
  bool indicator;
};

class SkillSynergy : public SkillsFixture, public ::testing::WithParamInterface<SynergyCase> {};

// Two skills of one family in the main slots raise that family's multiplier to 1.5 and three raise
// it to 2. Having all three families present raises the critical multiplier from 2 to 3, and a
// pair can add its bonus to that.
TEST_P(SkillSynergy, MultipliersFollowTheFamiliesOfTheMainSlots) {
  engine::IntDictionary skills;
  for (const SkillCatalogueEntry& known : SKILL_CATALOGUE) skills.Set(static_cast<int32_t>(known.id), 1);
  // Slot 4 holds a support skill in every case, and no expected value counts it, since the
  // families are taken from the main slots 0 to 3.
  FirstStart(skills, {{0, -1}, {1, -1}, {2, -1}, {3, -1}, {4, 800}});
  for (size_t i = 0; i < GetParam().main.size(); ++i) Equip(static_cast<int>(i), GetParam().main[i]);
  controller->SkillSynergyApply(false);
  EXPECT_FLOAT_EQ(hero->StrSkillDamageMultiplier, GetParam().str);
  EXPECT_FLOAT_EQ(hero->DexSkillDamageMultiplier, GetParam().dex);
  EXPECT_FLOAT_EQ(hero->IntSkillDamageMultiplier, GetParam().intel);
  EXPECT_FLOAT_EQ(hero->CriticalHitDamageMultiplier, GetParam().critical);
}

INSTANTIATE_TEST_SUITE_P(
    Families, SkillSynergy,
    ::testing::Values(
        SynergyCase{"StrPair", {SkillId::Thrust, SkillId::SwordBeam, SkillId::DoubleShot}, 1.5f, 1, 1, 2, false},
        SynergyCase{"OneOfEach", {SkillId::Thrust, SkillId::DoubleShot, SkillId::Blizzard}, 1, 1, 1, 3, true},
        SynergyCase{"PairAndAll",
                    {SkillId::Thrust, SkillId::SwordBeam, SkillId::DoubleShot, SkillId::Blizzard},
                    1.5f, 1, 1, 3, true},
        SynergyCase{"IntTriple", {SkillId::Blizzard, SkillId::PoisonCloud, SkillId::MeteorStrike}, 1, 1, 2, 2, false},
        SynergyCase{"TwoPairs", {SkillId::DoubleShot, SkillId::ChargeShot, SkillId::Blizzard, SkillId::PoisonCloud},
                    1, 1.5f, 1.5f, 2, false}),
    [](const ::testing::TestParamInfo<SynergyCase>& info) { return std::string(info.param.name); });

// Thrust and sword beam form a pair, so their frames take the family colour, while double shot
// stands alone and keeps a white one.
TEST_F(SkillsFixture, TheSynergyIndicatorAndFramesShowTheBonus) {
  engine::IntDictionary skills;
  for (const SkillCatalogueEntry& known : SKILL_CATALOGUE) skills.Set(static_cast<int32_t>(known.id), 1);
  FirstStart(skills, {{0, -1}, {1, -1}, {2, -1}, {3, -1}});
  GameObject& badge = Object("Badge");
  controller->skillSynergyBuffGameObject = &badge;
  Equip(0, SkillId::Thrust);
  Equip(1, SkillId::SwordBeam);
  Equip(2, SkillId::DoubleShot);
  Equip(3, SkillId::Blizzard);
  engine::LogCapture log;
  controller->SkillSynergyApply(true);
  EXPECT_TRUE(badge.activeSelf());
  EXPECT_EQ(slots[0]->borderImage->color, controller->skillColorRed);
  EXPECT_EQ(slots[2]->borderImage->color, engine::Color::White());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "power_up_"));

  // Without Blizzard the pair is still there but one family is missing. The badge goes out, so it
  // stands for the bonus of all three families and not for a pair.
  slots[3]->SetUnlockedAndEmpty();
  controller->SkillSynergyApply(false);
  EXPECT_FALSE(badge.activeSelf());
}

TEST_F(SkillsFixture, TheHeroAppliesTheSynergyOnceSilentlyOneSecondAfterTheStart) {
  FirstStart({{801, 1}, {802, 1}}, {{0, 801}, {1, 802}});
  engine::LogCapture log;
  // With the frame of FirstStart this makes 56, just short of a second; ten more make 66. The
  // margin on both sides keeps the test from hanging on the exact frame.
  for (int i = 0; i < 55; ++i) engine.Step();
  EXPECT_FLOAT_EQ(hero->StrSkillDamageMultiplier, 1);
  for (int i = 0; i < 10; ++i) engine.Step();
  EXPECT_FLOAT_EQ(hero->StrSkillDamageMultiplier, 1.5f);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "power_up_"));
}

struct UnlockAnswer {
  const char* name;
  int button;
  int32_t stonesLeft;
  bool unlocked;
  const char* sound;
};

class SkillSlotUnlock : public SkillsFixture, public ::testing::WithParamInterface<UnlockAnswer> {};

// The slot gets only the number of the pressed button: 1 confirms and takes 10 stones, so 25
// become 15, while 0 and 2 leave everything alone. The stock is 25 in each case, so the refusal in
// TooFew comes from the answer and not from a new count.
TEST_P(SkillSlotUnlock, TheSealStonePopupsAnswerDecides) {
  FirstStart();
  sealStones->totalStacks = 25;
  engine::LogCapture log;
  slots[2]->PopupReturnFunc(GetParam().button);
  EXPECT_EQ(sealStones->totalStacks, GetParam().stonesLeft);
  EXPECT_EQ(slots[2]->slotUnlocked, GetParam().unlocked);
  EXPECT_EQ(status->GetPlayerSkillSetting()->Contains(2), GetParam().unlocked);
  EXPECT_TRUE(Heard(log, GetParam().sound));
}

INSTANTIATE_TEST_SUITE_P(Answers, SkillSlotUnlock,
                         ::testing::Values(UnlockAnswer{"Confirmed", 1, 15, true, "UI_Synth_02"},
                                           UnlockAnswer{"TooFew", 2, 25, false, "Click back sounds 22 (Mix Can't)"},
                                           UnlockAnswer{"Cancelled", 0, 25, false, "Pop sounds_3"}),
                         [](const ::testing::TestParamInfo<UnlockAnswer>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// The hero's checks refuse with their message, spend nothing and leave the slot usable; mana
// exactly at the cost passes.
TEST_F(SkillsFixture, ATriggerRefusedByItsCheckSpendsNothingAndLeavesTheSlotUsable) {
  // Each trigger below breaks one more condition, so the list of refusals also shows the order of
  // the checks. The second comes while the bow is still worn, yet it reports the running hero: the
  // state is checked before the weapon.
  FirstStart({{801, 1}, {804, 1}}, {{0, -1}, {1, -1}});
  Equip(0, SkillId::Thrust);
  Equip(1, SkillId::DoubleShot);
  auto& weapon = Object("WeaponSlot").AddComponent<WeaponSlot>();
  hero->weapon = &weapon;
  std::vector<std::string> refusals;
  hero->skillRefused.Subscribe([&](const std::string& key) { refusals.push_back(key); });
  Entry(SkillId::Thrust).skillInfo->manaCost = 10;
  Entry(SkillId::DoubleShot).skillInfo->manaStoneCost = 2;
  // The stack of mana stones joins the inventory under the tagged bag. One stone against a cost of
  // two makes the double shot fail on stones, although its weapon is right.
  GameObject& stones = Object("ManaStones", &*engine.FindGameObjectsWithTag("InventoryUI").front());
  stones.AddComponent<InventorySlot>().slotIndex = static_cast<int32_t>(ItemIndex::ManaStone);
  stones.GetComponent<InventorySlot>()->totalStacks = 1;
  status->CurrentMana = 10;
  hero->currentCharacterState = CharacterState::Attack;

  weapon.equippedWeaponType = WeaponType::Bow;
  hero->SkillTrigger(*slots[0]);
  hero->currentCharacterState = CharacterState::Run;
  hero->SkillTrigger(*slots[0]);
  hero->currentCharacterState = CharacterState::Attack;
  hero->SkillTrigger(*slots[1]);
  weapon.equippedWeaponType = WeaponType::Sword;
  status->CurrentMana = 9.5f;
  hero->SkillTrigger(*slots[0]);
  EXPECT_EQ(refusals, (std::vector<std::string>{"need_weapon_change", "skill_cant_use", "not_enough_energy_stone",
                                                "not_enough_mana"}));
  EXPECT_FALSE(slots[0]->skillInUseFlag);
  EXPECT_EQ(hero->skillId, SkillId::None);
  EXPECT_EQ(status->CurrentMana, 9.5f);

  // Exactly the cost is enough. The trigger only starts the skill and marks the slot; the mana is
  // taken when the effect is called below.
  status->CurrentMana = 10;
  hero->SkillTrigger(*slots[0]);
  EXPECT_EQ(refusals.size(), 4u);
  EXPECT_EQ(hero->skillId, SkillId::Thrust);
  EXPECT_TRUE(slots[0]->skillInUseFlag);
  hero->Skill801ThrustUsing();
  EXPECT_EQ(status->CurrentMana, 0) << "paid at the effect";
}

// Two cooling slots: the one whose time is up leaves the list and the other still advances in the
// same frame; a pause stops both.
TEST_F(SkillsFixture, CooldownsAdvanceOnGameTimeAndEndOneByOne) {
  FirstStart({{801, 1}, {804, 1}}, {{0, -1}, {1, -1}});
  Equip(0, SkillId::Thrust);
  Equip(1, SkillId::DoubleShot);
  SkillInfo& thrust = *slots[0]->skillInfo;
  SkillInfo& shot = *slots[1]->skillInfo;
  thrust.maxCooldown = 0.5f;
  shot.maxCooldown = 1;
  hero->currentCharacterState = CharacterState::Attack;
  hero->SkillTrigger(*slots[0]);
  // Ending a skill frees the hero for the next one, but its slot goes on cooling, so both slots
  // stand in the list.
  hero->SkillEnd();
  hero->SkillTrigger(*slots[1]);
  hero->SkillEnd();
  ASSERT_EQ(hero->UseSkillSettingSlotList().size(), 2u);

  // The game manager is added only now and gets one frame to start, so that its pause flag can
  // hold the cooldowns from here on.
  auto& game = Object("GameManager").AddComponent<GameManager>();
  engine.Step();
  game.isPaused = true;
  const float before = shot.cooldown;
  for (int i = 0; i < 60; ++i) engine.Step();
  EXPECT_EQ(shot.cooldown, before) << "paused";
  game.isPaused = false;
  // 31 frames are 0.517 seconds, past the first skill's 0.5 but far from the second's 1. The 29
  // frames further down bring the count since the pause to 60, the second's whole time.
  for (int i = 0; i < 31; ++i) engine.Step();
  EXPECT_EQ(hero->UseSkillSettingSlotList().size(), 1u);
  EXPECT_FALSE(slots[0]->skillInUseFlag);
  EXPECT_EQ(thrust.cooldown, 0);
  EXPECT_NEAR(shot.cooldown, before + 31.0f / 60, 1e-4);
  for (int i = 0; i < 29; ++i) engine.Step();
  EXPECT_TRUE(hero->UseSkillSettingSlotList().empty());
  EXPECT_FALSE(slots[1]->skillInUseFlag);
}

// SpeedUp starts 0.46 s after the tap with its icon event, holds for its cooldown, and the slot is
// usable again about as the buff ends; Recharge raises no icon but still cools down.
TEST_F(SkillsFixture, ABuffStartsAfterItsAnimationAndItsSlotCoolsForItsTime) {
  FirstStart({{800, 1}, {817, 1}}, {{4, -1}, {5, -1}});
  Equip(4, SkillId::SpeedUp);
  Equip(5, SkillId::Recharge);
  slots[4]->skillInfo->maxCooldown = 10;
  std::vector<int32_t> icons;
  hero->OnBuffSkillUse.Subscribe([&](const SkillInfo& info) { icons.push_back(info.SkillKey()); });
  hero->currentCharacterState = CharacterState::Attack;
  hero->SkillTrigger(*slots[4]);
  // 27 frames are 0.45 seconds, just before the start at 0.46. Six more make 0.55, past the start
  // and also past the skill's own end at 0.50, so the hero is free again while the buff holds.
  for (int i = 0; i < 27; ++i) engine.Step();
  EXPECT_EQ(hero->buffSkillAttackSpeed, 0);
  for (int i = 0; i < 6; ++i) engine.Step();
  EXPECT_EQ(hero->buffSkillAttackSpeed, 1.5f);
  EXPECT_EQ(icons, std::vector<int32_t>{800});
  EXPECT_EQ(hero->skillId, SkillId::None) << "ended 0.04 s after the buff";
  // Now 623 frames, or 10.38 seconds, have passed since the tap. The slot is still in use although
  // its cooldown is 10, because the cooldown starts with the buff and not with the tap: both end
  // at about 10.46, and 15 more frames pass that.
  for (int i = 0; i < 590; ++i) engine.Step();
  EXPECT_EQ(hero->buffSkillAttackSpeed, 1.5f);
  EXPECT_TRUE(slots[4]->skillInUseFlag);
  for (int i = 0; i < 15; ++i) engine.Step();
  EXPECT_EQ(hero->buffSkillAttackSpeed, 0);
  EXPECT_FALSE(slots[4]->skillInUseFlag);

  hero->SkillTrigger(*slots[5]);
  for (int i = 0; i < 33; ++i) engine.Step();
  EXPECT_EQ(icons, std::vector<int32_t>{800});
  EXPECT_TRUE(slots[5]->skillInUseFlag);
}

namespace {

// What ends a running skill before its time: the wave's end, or a tap on another slot.
struct EarlyEnd {
  const char* name;
  bool byTap;
};

class BuffEndedBeforeItsStart : public SkillsFixture, public ::testing::WithParamInterface<EarlyEnd> {
 protected:
  // Tapping another slot while a skill runs ends that skill and does not start the tapped one: the
  // test below expects no icon and an empty list of cooling slots after either ending.
  void End() {
    if (GetParam().byTap) {
      hero->SkillTrigger(*slots[5]);
    } else {
      hero->SkillEnd();
    }
  }
};

}  // namespace

// A buff whose skill ends within its 0.46 s start starts nothing and costs nothing; tapped again,
// it runs once, with one icon, one cooldown at the normal pace, and its slot in use throughout.
TEST_P(BuffEndedBeforeItsStart, StartsNoBuffAndTheNextTapRunsOnce) {
  FirstStart({{800, 1}, {805, 1}}, {{4, -1}, {5, -1}});
  Equip(4, SkillId::SpeedUp);
  Equip(5, SkillId::DefenceUp);
  SkillInfo& speed = *slots[4]->skillInfo;
  speed.maxCooldown = 10;
  speed.manaCost = 5;
  status->CurrentMana = 10;
  std::vector<int32_t> icons;
  hero->OnBuffSkillUse.Subscribe([&](const SkillInfo& info) { icons.push_back(info.SkillKey()); });
  hero->currentCharacterState = CharacterState::Attack;
  hero->SkillTrigger(*slots[4]);
  // The skill is ended 0.2 seconds after the tap. The half second after that passes the moment at
  // 0.46 when the buff would have begun, so a start left pending would show up as an icon, a
  // cooling slot or spent mana.
  engine.RunFor(0.2);
  End();
  engine.RunFor(0.5);
  EXPECT_TRUE(icons.empty());
  EXPECT_TRUE(hero->UseSkillSettingSlotList().empty());
  EXPECT_FALSE(slots[4]->skillInUseFlag);
  EXPECT_EQ(hero->buffSkillAttackSpeed, 0);
  EXPECT_EQ(status->CurrentMana, 10);

  hero->SkillTrigger(*slots[4]);
  engine.RunFor(0.5);
  EXPECT_EQ(icons, std::vector<int32_t>{800});
  // A single entry also guards the pace, since a slot cooling twice over could be free before the
  // buff ends.
  EXPECT_EQ(hero->UseSkillSettingSlotList().size(), 1u);
  EXPECT_EQ(hero->buffSkillAttackSpeed, 1.5f);
  EXPECT_EQ(status->CurrentMana, 5);
  // This reaches 10.3 seconds after the second tap, still before the end at about 10.46; the next
  // 0.3 seconds pass it.
  engine.RunFor(9.8);
  EXPECT_TRUE(slots[4]->skillInUseFlag) << "in use for the buff's whole time";
  engine.RunFor(0.3);
  EXPECT_FALSE(slots[4]->skillInUseFlag);
  EXPECT_EQ(hero->buffSkillAttackSpeed, 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, BuffEndedBeforeItsStart,
                         ::testing::Values(EarlyEnd{"ByTheWaveEnd", false}, EarlyEnd{"ByATapWhileItRuns", true}),
                         [](const ::testing::TestParamInfo<EarlyEnd>& info) { return std::string(info.param.name); });

namespace {

// A skill ended early by the wave's end, and the one tapped when the next wave comes.
struct StaleEnd {
  // The effects are plain function pointers that the test calls itself, so it decides when each
  // happens. The two times are the seconds from an effect to the end it schedules.
  const char* name;
  WeaponType weapon;
  SkillId first;
  void (*firstEffect)(PlayerCharacter&);
  float firstEndsAfter;
  SkillId next;
  void (*nextEffect)(PlayerCharacter&);
  float nextEndsAfter;
};

class StaleEndTest : public SkillsFixture, public ::testing::WithParamInterface<StaleEnd> {};

}  // namespace

// The end a skill scheduled at its effect belongs to that use: once the skill was ended early, it
// leaves the next skill running until that one's own effect and end.
TEST_P(StaleEndTest, AnEarlyEndedSkillsScheduledEndLeavesTheNextSkillAlone) {
  const StaleEnd& c = GetParam();
  FirstStart({{ToInt(c.first), 1}, {ToInt(c.next), 1}}, {{0, -1}, {1, -1}});
  Equip(0, c.first);
  Equip(1, c.next);
  auto& weapon = Object("WeaponSlot").AddComponent<WeaponSlot>();
  weapon.equippedWeaponType = c.weapon;
  hero->weapon = &weapon;
  hero->projectile1Transform = &Object("Launch");
  // Only the second skill has a price, so a single drop from 100 to 90 is exactly its payment and
  // nothing from the first skill.
  slots[1]->skillInfo->manaCost = 10;
  status->CurrentMana = 100;
  hero->currentCharacterState = CharacterState::Attack;

  hero->SkillTrigger(*slots[0]);
  c.firstEffect(*hero);
  engine.RunFor(0.3);
  hero->SkillEnd();  // the wave's end
  hero->SkillTrigger(*slots[1]);
  ASSERT_EQ(hero->skillId, c.next);
  // Counted from the first effect, its scheduled end is now surely past: for the arrow rain 0.3 +
  // 1.0 = 1.3 seconds against 1.0. The second skill has had no effect yet and so no end of its
  // own; if it stops here, the first one's end stopped it.
  engine.RunFor(c.firstEndsAfter);
  EXPECT_EQ(hero->skillId, c.next) << "the first skill's end came after it had ended";
  c.nextEffect(*hero);
  EXPECT_EQ(status->CurrentMana, 90) << "paid at the effect";
  // The end is caught between 0.05 seconds before and 0.05 seconds after its time: for 0.75 the
  // skill still runs at 0.70 and is over at 0.80.
  engine.RunFor(c.nextEndsAfter - 0.05);
  EXPECT_EQ(hero->skillId, c.next);
  engine.RunFor(0.1);
  EXPECT_EQ(hero->skillId, SkillId::None) << "its own end";
}

// Both skills of a pair use the same weapon, so the second trigger is not refused for the weapon
// the hero wears.
INSTANTIATE_TEST_SUITE_P(
    Skills, StaleEndTest,
    ::testing::Values(StaleEnd{"ArrowRainThenDoubleShot", WeaponType::Bow, SkillId::ArrowRain,
                               [](PlayerCharacter& h) { h.Skill812ArrowRain(); }, 1.0f, SkillId::DoubleShot,
                               [](PlayerCharacter& h) { h.Skill804DoubleShot(); }, 0.75f},
                      StaleEnd{"ChargeShotThenDoubleShot", WeaponType::Bow, SkillId::ChargeShot,
                               [](PlayerCharacter& h) { h.Skill808ChargeShot(); }, 0.8f, SkillId::DoubleShot,
                               [](PlayerCharacter& h) { h.Skill804DoubleShot(); }, 0.75f},
                      StaleEnd{"BlizzardThenPoisonCloud", WeaponType::Staff, SkillId::Blizzard,
                               [](PlayerCharacter& h) { h.Skill816Blizzard(); }, 1.0f, SkillId::PoisonCloud,
                               [](PlayerCharacter& h) { h.Skill832PoisonCloud(); }, 1.0f}),
    [](const ::testing::TestParamInfo<StaleEnd>& info) { return std::string(info.param.name); });
