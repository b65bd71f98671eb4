/*
 * Runs the real main scene without a window and plays through the skill features: the skill list,
 * the slot bar, the upgrade page, the buff panel and the unlock popup. SetUp loads the scene into
 * the fixture's engine and keeps its canvas, and the tests find objects by path below that canvas.
 * Input goes in as pointer events at an object's centre, and frames must be stepped before the
 * outcome is read. Game state is reached through static instances, so the tests see the same
 * objects the game uses.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/content/ContentLoader.hpp"
#include "combat/BuffSkillIcon.hpp"
#include "app/scene/MainScene.hpp"
#include "app/screens/MainScreenLayout.hpp"
#include "combat/PlayerCharacter.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "monetization/UpgradeStatsMultiplierController.hpp"
#include "presentation/SoundManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSettingSlot.hpp"
#include "skills/SkillSlot.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The whole main scene on the packaged content, driven through the pointer as a player would.
// With SEALKEEP_PICTURES set to a folder, each step also leaves a picture there.
struct SkillScreenFixture : ::testing::Test {
  // Members are destroyed in reverse order, so the content loader goes before the engine.
  engine::Engine engine;
  std::unique_ptr<ContentLoader> content;
  fs::path data = testsupport::FreshDataFolder("sealkeep_skills");
  GameObject* canvas = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    // A fatal failure inside a helper only leaves that helper. The wrapper makes SetUp stop as
    // well, so it does not go on to look for a canvas in a scene that failed to load.
    ASSERT_NO_FATAL_FAILURE(testsupport::LoadMainScene(engine, content, testsupport::MainSceneKnobs().Headless().MixRecipes()));
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
    // The daily gift greets a first start; the run without a window answers it.
    Settle(200);
  }
  // This runs before the members are destroyed. The instances are static and would otherwise still
  // be set when the next test builds its own scene.
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    SoundManager::instance = nullptr;
  }

  GameObject& Find(std::string_view path) const { return testsupport::FindPart(*canvas, path); }
  // The rectangle's x and y are a corner, so half the size is added: a 60 by 20 part at (100, 40)
  // is pressed at (130, 50).
  engine::Vector2 Centre(GameObject& object) const {
    const engine::Rect r = engine::RectTransform::Of(object).CanvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The centre is taken once, so the release lands where the press began even if the object moves
  // meanwhile. The last step lets the engine act on the release before the caller looks at
  // anything.
  void Press(GameObject& object, int frames) {
    const engine::Vector2 centre = Centre(object);
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    for (int i = 0; i < frames; ++i) engine.Step();
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
    engine.Step();
  }
  void Tap(GameObject& object) { Press(object, 1); }
  void Settle(int frames = 40) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  SkillSettingSlot& Slot(int i) const {
    return *Find("SkillBar/SkillSettingSlot" + std::to_string(i)).GetComponent<SkillSettingSlot>();
  }
  // Returns the live slot, so AddStacks on it changes the inventory the game spends from. A
  // missing item throws instead of returning null, which ends the test at the lookup.
  static InventorySlot& Stack(ItemIndex index) {
    for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
      if (slot->SlotIdx() == ToInt(index)) return *slot;
    }
    throw std::runtime_error("no stack");
  }
  void Picture(const std::string& name) { testsupport::Picture(engine, name); }
};

TEST_F(SkillScreenFixture, TheFourPagesListEverySkillWithTheStartingOnesUnlocked) {
  const auto entries = canvas->GetComponentsInChildren<SkillSlot>(true);
  ASSERT_EQ(entries.size(), static_cast<size_t>(SKILL_COUNT));
  for (const SkillSlot* entry : entries) {
    const bool starting = entry->skillKey == 800 || entry->skillKey == 801 || entry->skillKey == 804 ||
                          entry->skillKey == 816;
    EXPECT_EQ(entry->skillUnLocked, starting) << entry->skillKey;
    EXPECT_EQ(entry->skillLevel, starting ? 1 : 0) << entry->skillKey;
    EXPECT_NE(entry->iconImage->sprite, nullptr) << entry->skillKey;
  }
  const SkillSlot& thrust = *Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot801").GetComponent<SkillSlot>();
  // A starting skill stands at level 1, so the price on its button is the one for leaving level 1.
  EXPECT_EQ(thrust.skillUpgradeCostText->text, std::to_string(thrust.skillInfo->UpgradeCost(1)));
  EXPECT_EQ(thrust.skillDescriptionText->text, thrust.skillInfo->description_EN);
  Picture("skills_str");
  const char* tabs[] = {"DexButton", "IntButton", "SupButton"};
  const char* names[] = {"skills_dex", "skills_int", "skills_sup"};
  // The loop compares nothing itself. It shows that each tab can be found and tapped, and leaves a
  // picture once the page has had 60 frames to arrive.
  for (int i = 0; i < 3; ++i) {
    Tap(Find(std::string("Screens/SkillScreen/PageTabBar/") + tabs[i]));
    Settle(60);
    Picture(names[i]);
  }
}

// A level bought with orbs, a slot bought with seal stones, and a skill placed by holding the slot.
TEST_F(SkillScreenFixture, APlayerLevelsASkillUnlocksASlotAndEquipsASkill) {
  // Both stocks are filled before any tap, because the level and the slot are paid from them. The
  // 30 stones have to cover UNLOCK_COST.
  Stack(ItemIndex::RedOrb).AddStacks(500);
  Stack(ItemIndex::SealStone).AddStacks(30);
  Settle(5);
  SkillSlot& thrust = *Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot801").GetComponent<SkillSlot>();
  Tap(Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot801/SkillUpButton"));
  EXPECT_EQ(thrust.skillLevel, 2) << Stack(ItemIndex::RedOrb).totalStacks << " " << thrust.nextUpgradeCost;
  // The level is held twice, on the list entry and in the player's status, and a purchase has to
  // reach both.
  EXPECT_EQ(PlayerStatusManager::instance->GetPlayerSkill()->Get(801, 0), 2);

  // Counted after the level was bought, so the difference checked below is the price of the slot
  // alone.
  const int32_t stones = Stack(ItemIndex::SealStone).totalStacks;
  // Slot 1 is locked: a tap offers it for seal stones.
  ASSERT_FALSE(Slot(1).slotUnlocked);
  Tap(Slot(1).gameObject());
  Settle();
  Picture("slot_unlock_offer");
  // The answer is handed straight to the slot instead of tapping a button in the popup. As 1 it
  // accepts the offer, and the test then hides the popup itself so that it is out of the way of
  // the next hold.
  Slot(1).PopupReturnFunc(1);
  EXPECT_TRUE(Slot(1).slotUnlocked);
  EXPECT_EQ(Stack(ItemIndex::SealStone).totalStacks, stones - SkillSettingSlot::UNLOCK_COST);
  GameManager::instance->sealStonePopup->Hide(false);
  Settle(5);

  // Holding for 61 frames opens the choice of skills, while Tap holds for a single frame and is
  // what brought up the unlock offer.
  Press(Slot(0).gameObject(), 61);
  Settle();
  engine::PopupView& popup = *Find("MainSkillSettingPopup").GetComponent<engine::PopupView>();
  ASSERT_TRUE(popup.gameObject().activeSelf());
  Picture("skill_choice_main");
  Tap(Find("MainSkillSettingPopup/Window/Choice801"));
  Press(Slot(1).gameObject(), 61);
  Settle();
  Tap(Find("MainSkillSettingPopup/Window/Choice804"));
  Settle();
  EXPECT_EQ(PlayerStatusManager::instance->GetPlayerSkillSetting()->Get(0, 0), 801);
  EXPECT_EQ(PlayerStatusManager::instance->GetPlayerSkillSetting()->Get(1, 0), 804);
  // The slot shows the level bought at the start of the test, not the level 1 the skill began
  // with.
  EXPECT_EQ(Slot(0).levelText->text, "LV  2");
  EXPECT_EQ(Slot(0).iconImage->sprite, thrust.skillInfo->sprite);
  Picture("slot_bar_equipped");

  Press(Slot(4).gameObject(), 61);
  Settle();
  Picture("skill_choice_support");
}

// The upgrade screen's skills page lists every skill once, following the list's own entries, and
// its multiplier sets how many levels one press of the list buys.
TEST_F(SkillScreenFixture, TheUpgradeSkillsPageShowsEachSkillsLevelAndSetsTheLevelUpMultiplier) {
  Stack(ItemIndex::RedOrb).AddStacks(5000);
  Tap(Find("TabBar/TabButton1"));
  Tap(Find("Screens/UpgradeScreen/SkillsTabButton"));
  Settle(5);
  // The id alone does not say which column holds a skill, so each is tried in turn: 801 is found
  // under StrColumn/Skill801. A skill in none of them gives "missing", which then shows up in the
  // failed comparison.
  const auto level = [&](int id) -> std::string {
    for (const char* column : {"StrColumn", "DexColumn", "IntColumn", "SupColumn"}) {
      const std::string at = "Screens/UpgradeScreen/SkillsPage/" + std::string(column) + "/Skill" + std::to_string(id);
      if (canvas->Find(at) != nullptr) return Find(at + "/Level").GetComponent<engine::Text>()->text;
    }
    return "missing";
  };
  EXPECT_EQ(level(801), "Lv 1");
  EXPECT_EQ(level(802), "Lv -");
  EXPECT_EQ(level(816), "Lv 1");
  for (const SkillSlot* entry : canvas->GetComponentsInChildren<SkillSlot>(true)) EXPECT_NE(level(entry->skillKey), "missing");
  EXPECT_EQ(Find("Screens/UpgradeScreen/SkillsPage").GetComponentsInChildren<SkillSlot>().size(), 0u)
      << "a second entry per skill would be read in place of the list's";

  Find("Screens/UpgradeScreen/SkillsPage/SkillsMultiplier").GetComponent<UpgradeSkillsMultiplierController>()->LoadBtnIsLocked(false, true);
  Tap(Find("Screens/UpgradeScreen/SkillsPage/SkillsMultiplier/Multiplierx10"));
  Settle(5);
  Picture("upgrade_skills");
  SkillSlot& thrust = *Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot801").GetComponent<SkillSlot>();
  // Tapping a column leads to the skill list, and the purchase is made there with the entry's own
  // button, not on the upgrade page.
  Tap(Find("Screens/UpgradeScreen/SkillsPage/StrColumn"));
  Settle(60);
  Tap(Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot801/SkillUpButton"));
  const int bought = thrust.skillLevel;
  // Level 1 plus the ten levels of one x10 press.
  EXPECT_EQ(bought, 11);
  Tap(Find("TabBar/TabButton1"));
  Settle(2);
  EXPECT_EQ(level(801), "Lv " + std::to_string(bought));
}

// A buff tapped in battle joins the panel over the battle with its own picture; the cover grows
// with the slot's cooldown, stands still through a pause, and the icon goes when the buff ends.
TEST_F(SkillScreenFixture, ABuffShowsOnThePanelWithACoverThatFollowsItsCooldown) {
  // Slot 4 offers the support skills. Skill 800 is among the starting ones, so it can be placed
  // without unlocking anything first.
  Press(Slot(4).gameObject(), 61);
  Settle();
  Tap(Find("SupportSkillSettingPopup/Window/Choice800"));
  Settle();
  SkillSettingSlot& slot = Slot(4);
  ASSERT_NE(slot.skillInfo, nullptr);
  const SkillInfo& speedUp = *slot.skillInfo;
  // The engine is stepped until the hero is attacking, so that the buff is used in the middle of a
  // fight.
  PlayerCharacter* hero = engine.FindGameObjectsWithTag("Player").front()->GetComponent<PlayerCharacter>();
  while (hero->currentCharacterState != CharacterState::Attack) engine.Step();
  GameObject& panel = Find("BattleArea/BuffSkillPanel");
  // Icons already marked as destroyed are skipped, since they may still be listed under the panel.
  // The list is gathered afresh at each call.
  const auto icons = [&] {
    std::vector<BuffSkillIcon*> shown;
    for (BuffSkillIcon* icon : panel.GetComponentsInChildren<BuffSkillIcon>()) {
      if (!icon->gameObject().IsDestroyed()) shown.push_back(icon);
    }
    return shown;
  };
  Tap(slot.gameObject());
  Settle(40);
  ASSERT_EQ(icons().size(), 1u);
  // This reference holds only while the buff runs. After the buff has ended the test asks icons()
  // again and leaves this one alone.
  BuffSkillIcon& icon = *icons().front();
  EXPECT_EQ(icon.iconImage->sprite, speedUp.sprite);
  // Canvas y grows downwards, so the icon's top must lie below the top bar and its bottom above
  // the end of the battle area.
  const engine::Rect shown = engine::RectTransform::Of(icon.gameObject()).CanvasRect();
  EXPECT_GT(shown.y, MainScreenLayout::kTopBarHeight);
  EXPECT_LT(shown.y + shown.height, MainScreenLayout::kBattleBottom);
  Picture("buff_panel");
  // The cover is compared with the skill's own rate and not with a fixed number, because the 40
  // settled frames have already used up part of the cooldown.
  for (const float seconds : {0.0f, speedUp.maxCooldown / 2}) {
    engine.RunFor(seconds);
    EXPECT_GT(speedUp.CoodownRate(), 0);
    EXPECT_FLOAT_EQ(icon.coverImage->fillAmount, speedUp.CoodownRate()) << seconds << " s on";
  }
  const float paused = icon.coverImage->fillAmount;
  GameManager::instance->PauseGame();
  Settle(120);
  EXPECT_FLOAT_EQ(icon.coverImage->fillAmount, paused) << "frozen by the pause";
  GameManager::instance->ResumeGame();
  // Half the cooldown ran before the pause and half runs now, with 0.1 s to spare. For a cooldown
  // of 10 s that is 5 + 5.1, on top of the settled frames.
  engine.RunFor(speedUp.maxCooldown / 2 + 0.1);
  EXPECT_TRUE(icons().empty());
  EXPECT_FALSE(slot.skillInUseFlag);
}

// Three rubies with a skill stone unlock ChargeAttack: the popup shows its picture and its name
// from its first showing on.
TEST_F(SkillScreenFixture, AMixThatUnlocksASkillShowsItsPictureAndName) {
  Tap(Find("TabBar/TabButton2"));
  Stack(ItemIndex::Ruby).AddStacks(3);
  Stack(ItemIndex::SkillStone).AddStacks(1);
  // Each tap puts in one item: Item0 three times for the rubies, then Item5 for the skill stone.
  for (const char* item : {"Item0", "Item0", "Item0", "Item5"}) {
    Tap(Find(std::string("Screens/CombinationScreen/Inventory/InventoryUI/") + item));
  }
  engine.random.ScriptFloats({1.0f});  // the recipe's last outcome: the skill
  Tap(Find("Screens/CombinationScreen/MixUI/MixButton"));
  Settle(60);
  ASSERT_TRUE(Find("SkillUnlockPopup").activeSelf());
  Picture("skill_unlock");
  const SkillSlot& entry = *Find("Screens/SkillScreen/PageView/Content/StrPage/SkillSlot803").GetComponent<SkillSlot>();
  EXPECT_EQ(Find("SkillUnlockPopup/Window/Icon").GetComponent<engine::Image>()->sprite, entry.skillInfo->sprite);
  EXPECT_EQ(Find("SkillUnlockPopup/Window/SkillName").GetComponent<engine::Text>()->text, "Charge Attack");
}

}  // namespace
