// Filling the gem mixer, mixing, and what a mix pays out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/content/ItemTableLoader.hpp"
#include "app/content/MixTableLoader.hpp"
#include "app/scene/DropItemPrefab.hpp"
#include "enemies/DropItem.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemButton.hpp"
#include "items/MixBook.hpp"
#include "items/MixButton.hpp"
#include "items/MixerSlot.hpp"
#include "items/SpecialStoneItem.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSlot.hpp"

namespace {

// Both the item definitions and the recipes come from here, so the scripted draws and expected
// winnings below hold only for the shipped recipe weights.
const std::filesystem::path kAssets = SEALKEEP_SOURCE_ASSETS;
using I = ItemIndex;

// Every stack with the shipped definitions, the four mixer slots, the mix controller with the
// shipped recipes, and a hero who knows no skill yet.
struct MixerFixture : ::testing::Test {
  engine::Engine engine;
  ItemTableLoader::Table items;
  MixTableLoader::Table recipes;
  InventoryManager* inventory = nullptr;
  // The position in this vector equals the stack's slotIndex, and Stack() depends on that.
  std::vector<InventorySlot*> stacks;
  std::vector<MixerSlot*> mixer;
  MixButton* mix = nullptr;
  engine::Button* mixWidget = nullptr;
  PlayerStatusManager* status = nullptr;
  engine::PopupView* popup = nullptr;

  void SetUp() override {
    std::string error;
    // A failed assertion in SetUp keeps the test body from running, so no test works with
    // half-loaded tables. No art is passed, since these tests look at counts and kinds, not item
    // pictures.
    ASSERT_TRUE(ItemTableLoader(kAssets).Load(items, error)) << error;
    ASSERT_TRUE(MixTableLoader(kAssets).Load(recipes, error)) << error;
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    {
      engine::Engine::BuildScope build(engine);
      engine::GameObject& bag = Object("Inventory");
      bag.tag = "InventoryUI";
      for (size_t index = 0; index < items.items.size(); ++index) {
        stacks.push_back(&Object("Stack", &bag).AddComponent<InventorySlot>());
        stacks.back()->slotIndex = static_cast<int32_t>(index);
        stacks.back()->iventorySlotItem = items.items[index];
      }
      engine::GameObject& mixUI = Object("Mixer");
      mixUI.tag = "MixUI";
      for (int i = 0; i < MixerSlot::SLOT_COUNT; ++i) {
        mixer.push_back(&Object("MixerSlot", &mixUI).AddComponent<MixerSlot>());
        mixer.back()->slotIndex = i;
        // Slots 0 to 2 take the gems and the last one, index 3, takes the special stone.
        mixer.back()->isSpecialSlot = i == MixerSlot::SPECIAL_SLOT_INDEX;
      }
      engine::GameObject& button = Object("MixButton");
      button.tag = "MixButton";
      mixWidget = &button.AddComponent<engine::Button>();
      mix = &button.AddComponent<MixButton>();
      // The button gets a pointer into the fixture's table, not a copy, so the recipes must stay
      // in place while it can still mix.
      mix->recipeTable = &recipes.mixData;
      mix->dropItemTemplate = DropItemPrefab(engine);
      engine::GameObject& popupObject = Object("SkillUnlockPopup");
      popup = &popupObject.AddComponent<engine::PopupView>();
      mix->popup = popup;
      status = &Object("PlayerStatusManager").AddComponent<PlayerStatusManager>();
      inventory = &Object("InventoryManager").AddComponent<InventoryManager>();
    }
    engine.Step();
    // The dictionary is empty rather than absent, so a skill outcome finds the skill unknown and
    // unlocks it unless a test says otherwise.
    status->SetPlayerSkill(engine::IntDictionary{});
  }
  void TearDown() override { InventoryManager::instance = nullptr; }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }
  // The index is not checked, so it must name one of the loaded stacks.
  InventorySlot& Stack(I index) const { return *stacks[static_cast<size_t>(ToInt(index))]; }
  // The units go through AddStacks, so they add to what is already held, and a count of 0 would be
  // refused.
  void Hold(I index, int count) { Stack(index).AddStacks(count); }

  // Holds the first item down for `steps` repeats, then lets go.
  bool FillFirst(I index, int steps = 1) {
    bool moved = true;
    // The click stands before the && so that it runs on every pass, even after an earlier one has
    // failed. The result is true only if all steps moved units.
    for (int i = 0; i < steps; ++i) moved = Stack(index).ClickInventorySlot() && moved;
    // This stands in for letting go of the button. While the flag is true, clicks keep adding to
    // slot 0; once it is false, each click fills the next free slot.
    inventory->firstSlotEmpty = false;
    return moved;
  }
  bool Tap(I index) { return Stack(index).ClickInventorySlot(); }
  // N mixes: the first item held for N single steps, then one tap for each other slot.
  void Fill(I first, I second, I third, I stone, int n = 1) {
    // An earlier part of a test may have left a larger step, so it is reset to make n steps equal
    // n units. The first fill fixes the amount per slot, and each later tap moves that same n.
    inventory->ChangeMixQtyMultiplier(InventoryManager::DEFAULT);
    // A failed assertion here returns only from this helper. The test is marked as failed but its
    // body goes on.
    ASSERT_TRUE(FillFirst(first, n));
    ASSERT_TRUE(Tap(second));
    ASSERT_TRUE(Tap(third));
    ASSERT_TRUE(Tap(stone));
  }

  std::map<std::pair<int, ItemSize>, int> Pickups() const {
    std::map<std::pair<int, ItemSize>, int> out;
    // Pickups are looked for among the scene's root objects only.
    for (const auto& root : engine.scenes.ActiveScene()->Roots()) {
      // An object marked as destroyed can still be listed among the roots, and counting it would
      // report a pickup that is already gone.
      if (root->IsDestroyed()) continue;
      if (const auto* pickup = root->GetComponent<DropItem>()) ++out[{pickup->itemIdx, pickup->itemSize}];
    }
    return out;
  }
};

TEST_F(MixerFixture, TheMixButtonTakesTapsOnlyWithAllFourSlotsFilled) {
  Hold(I::Ruby, 5);
  Hold(I::Sapphire, 5);
  Hold(I::PowerStone, 5);
  EXPECT_FALSE(mixWidget->interactable);
  ASSERT_TRUE(FillFirst(I::Ruby));
  // The same ruby stack may fill a second slot, because the first fill reserved only one of its
  // five units. Three filled slots still leave the button off; the stone is what turns it on.
  ASSERT_TRUE(Tap(I::Ruby));
  ASSERT_TRUE(Tap(I::Sapphire));
  EXPECT_FALSE(mixWidget->interactable);
  ASSERT_TRUE(Tap(I::PowerStone));
  EXPECT_TRUE(mixWidget->interactable);
}

// Holding the first item steps at once and then every 0.2 seconds; after the release a press
// fills one slot.
TEST_F(MixerFixture, HoldingAStackFillsTheFirstSlotUntilReleasedThenPressesFillTheRest) {
  Hold(I::Ruby, 20);
  Hold(I::Emerald, 20);
  ItemButton* rubies = nullptr;
  ItemButton* emeralds = nullptr;
  {
    engine::Engine::BuildScope build(engine);
    rubies = &Stack(I::Ruby).gameObject().AddComponent<ItemButton>();
    emeralds = &Stack(I::Emerald).gameObject().AddComponent<ItemButton>();
  }
  engine.Step();
  rubies->OnPointerDown();
  // Half a second covers the steps at 0, 0.2 and 0.4 seconds, which makes three units. The release
  // then ends the first fill, and the 3 becomes the amount that every other slot needs.
  engine.RunFor(0.5);
  rubies->OnPointerUp();
  EXPECT_EQ(mixer[0]->totalStacks, 3);
  EXPECT_EQ(inventory->mixMinQty, 3);
  EXPECT_FALSE(inventory->firstSlotEmpty);
  // Another half second would be enough for at least two more steps if the release had not stopped
  // them.
  engine.RunFor(0.5);
  EXPECT_EQ(mixer[0]->totalStacks, 3) << "no more steps once released";

  emeralds->OnPointerDown();
  // The press lasts as long as the ruby one, but it moves the fixed amount of 3 once, 20 - 3 = 17.
  // Repeating would have filled the third slot too.
  engine.RunFor(0.5);
  emeralds->OnPointerUp();
  EXPECT_EQ(mixer[1]->totalStacks, 3) << "one slot per press, whatever its length";
  EXPECT_TRUE(mixer[2]->isEmpty);
  EXPECT_EQ(Stack(I::Emerald).virtualStacks, 17);
}

// Ruby, ruby and sapphire with a power stone (key 21): weights 0.2 ruby x3, 0.6 red orb x3,
// 0.2 red orb x5. The heaviest outcome is tried first, ties in their order.
TEST_F(MixerFixture, RollsFollowTheRecipeWeightsHeaviestFirst) {
  // Tried heaviest first, the weights add up to 0.6, 0.8 and 1.0. A draw of 0.59 falls in the
  // first band, 0.61 and 0.79 in the second, 0.81 and 1.0 in the last. The two outcomes of 0.2
  // keep their recipe order, so the ruby comes before the five orbs.
  const struct {
    float draw;
    I item;
    int qty;
  } cases[] = {{0.0f, I::RedOrb, 3}, {0.59f, I::RedOrb, 3}, {0.61f, I::Ruby, 3},
               {0.79f, I::Ruby, 3},  {0.81f, I::RedOrb, 5}, {1.0f, I::RedOrb, 5}};
  for (const auto& c : cases) {
    // MixResult adds to whatever addItems already holds, so the winnings of the previous draw have
    // to go first.
    mix->addItems.clear();
    engine.random.ScriptFloats({c.draw});
    SpecialStoneItem stone;
    stone.specialStoneType = SpecialStoneType::PowerStone;
    // Two rubies and a sapphire sum to 1 + 1 + 16 = 18, which folds to gem code 2. The code times
    // ten plus 1 for the power stone gives key 21.
    mix->MixResult(MixButton::GemCode(1 + 1 + 16), 0, stone);
    ASSERT_EQ(mix->addItems.size(), 1u) << c.draw;
    EXPECT_EQ(mix->addItems.begin()->first, ToInt(c.item)) << c.draw;
    EXPECT_FLOAT_EQ(mix->addItems.begin()->second, static_cast<float>(c.qty)) << c.draw;
  }
}

TEST_F(MixerFixture, GemCodesFoldTheRawSums) {
  // A pair decides the code whatever the third gem is: 6 and 18 both fold to 2, 9 and 24 to 8, 33
  // and 36 to 32. Sums without such a fold, like 0, 3 and 21, pass through unchanged.
  const std::pair<int, int> cases[] = {{0, 0}, {6, 2}, {18, 2}, {9, 8}, {24, 8}, {33, 32}, {36, 32}, {21, 21}, {3, 3}};
  for (const auto& [raw, code] : cases) EXPECT_EQ(MixButton::GemCode(raw), code) << raw;
}

TEST_F(MixerFixture, ThreeCrystalsWithACrystalIsAValidMixAndCrystalsFillGemSlotsFirst) {
  Hold(I::Crystal, 8);
  // Two steps fix the amount at 2, so the four slots use up all 8 crystals. The special slot is
  // filled last, after the three gem slots.
  ASSERT_TRUE(FillFirst(I::Crystal, 2));
  ASSERT_TRUE(Tap(I::Crystal));
  EXPECT_EQ(mixer[1]->mixItem->SlotIdx(), ToInt(I::Crystal)) << "a free gem slot before the special slot";
  EXPECT_TRUE(mixer[3]->isEmpty);
  ASSERT_TRUE(Tap(I::Crystal));
  ASSERT_TRUE(Tap(I::Crystal));
  EXPECT_EQ(mixer[3]->mixItem->SlotIdx(), ToInt(I::Crystal));
  EXPECT_FALSE(Tap(I::Crystal)) << "the mixer is full";
  EXPECT_EQ(Stack(I::Crystal).virtualStacks, 0);

  engine.random.ScriptFloats({0.0f, 0.0f});  // two rolls of key 0: power stone x1 each
  ASSERT_TRUE(mix->MixItems());
  EXPECT_EQ(Stack(I::Crystal).totalStacks, 0);
  EXPECT_EQ((Pickups()[{ToInt(I::PowerStone), ItemSize::Small}]), 2);
  // Outcomes is a bit mask by the outcome's place in the recipe, not by item. The power stone is
  // the second outcome, hence bit 1, and two rolls of it still make one entry.
  EXPECT_EQ(InventoryManager::instance->mixBook.Outcomes(0), 1 << 1) << "the book keeps the power-stone outcome";
  EXPECT_EQ(InventoryManager::instance->mixBook.Entries().size(), 1u);
  // Winnings reach the stacks only when the pickups are collected, after destroyDelay. The extra
  // half second leaves room for that to finish.
  engine.RunFor(mix->destroyDelay + 0.5);
  EXPECT_EQ(Stack(I::PowerStone).totalStacks, 2);
}

TEST_F(MixerFixture, TheFirstSlotRefusesASpecialStone) {
  Hold(I::PowerStone, 3);
  // A crystal may open the mixer but a power stone may not. The refusal must leave no trace:
  // nothing reserved, no amount fixed.
  EXPECT_FALSE(Stack(I::PowerStone).ClickInventorySlot());
  EXPECT_TRUE(mixer[0]->isEmpty);
  EXPECT_EQ(inventory->mixMinQty, -1);
  EXPECT_EQ(Stack(I::PowerStone).virtualStacks, 3);
}

TEST_F(MixerFixture, HoldingTheFirstItemAddsInRunsOfTheMultiplierThenEveryOtherSlotNeedsTheSame) {
  Hold(I::Ruby, 25);
  Hold(I::Emerald, 30);
  Hold(I::Sapphire, 24);
  // Only the first slot accepts a partial step, taking the 5 that are left when 10 are asked for.
  // Every later slot needs the full fixed amount, whatever the step is set to, so 30 emeralds give
  // 25 in one tap and keep 5 free.
  inventory->ChangeMixQtyMultiplier(10);
  inventory->ChangeMixQtyMultiplier(7);  // not a step the mixer knows
  EXPECT_EQ(inventory->mixQtyMultiplier, 10);
  EXPECT_TRUE(Tap(I::Ruby));
  EXPECT_TRUE(Tap(I::Ruby));
  EXPECT_TRUE(Tap(I::Ruby));
  EXPECT_EQ(mixer[0]->totalStacks, 25) << "10, 10, then the 5 left";
  EXPECT_FALSE(Tap(I::Ruby));
  inventory->firstSlotEmpty = false;
  EXPECT_EQ(inventory->mixMinQty, 25);
  EXPECT_FALSE(Tap(I::Sapphire)) << "24 sapphires cannot fill a slot of 25";
  EXPECT_TRUE(Tap(I::Emerald));
  EXPECT_EQ(mixer[1]->totalStacks, 25);
  EXPECT_EQ(Stack(I::Emerald).virtualStacks, 5);
  EXPECT_EQ(Stack(I::Emerald).totalStacks, 30);
}

// 43 rolls of three rubies with a skill stone (key 32): 41 of mana stones x3 and 2 of x1 make 125.
TEST_F(MixerFixture, WinningsAreThrownInLargeMediumAndSmallPickups) {
  Hold(I::Ruby, 3 * 43);
  Hold(I::SkillStone, 43);
  ASSERT_TRUE(FillFirst(I::Ruby, 43));
  ASSERT_TRUE(Tap(I::Ruby));
  ASSERT_TRUE(Tap(I::Ruby));
  ASSERT_TRUE(Tap(I::SkillStone));
  // Each call appends a draw to the queue, and each roll uses one, so 41 rolls pay 3 mana stones
  // and the two draws of 0.85 pay 1 each: 123 + 2 = 125.
  for (int i = 0; i < 41; ++i) engine.random.ScriptFloats({0.0f});
  engine.random.ScriptFloats({0.85f, 0.85f});
  ASSERT_TRUE(mix->MixItems());
  auto pickups = Pickups();
  // One large, two medium and five small pickups stand for 100 + 20 + 5. Splitting the sum this
  // way keeps 125 stones down to eight objects.
  EXPECT_EQ((pickups[{ToInt(I::ManaStone), ItemSize::Large}]), 1);
  EXPECT_EQ((pickups[{ToInt(I::ManaStone), ItemSize::Medium}]), 2);
  EXPECT_EQ((pickups[{ToInt(I::ManaStone), ItemSize::Small}]), 5);
  EXPECT_EQ(pickups.size(), 3u);
  engine.RunFor(mix->destroyDelay + 0.5);
  EXPECT_EQ(Stack(I::ManaStone).totalStacks, 125);
  EXPECT_TRUE(Pickups().empty());
}

// Three rubies with a skill stone (key 32): the last outcome is the skill, or 6 mana stones.
TEST_F(MixerFixture, ASkillOutcomeUnlocksOnceAndPaysManaStonesWhenKnown) {
  // In the last row the first roll unlocks the skill, the second pays 3 stones, and the third
  // finds the skill known and pays 6. That makes 9 stones and a single unlock, so the skill has to
  // count as known within the same mix.
  const struct {
    const char* what;
    bool known;
    int rolls;
    int manaStones;
    bool unlocked;
  } cases[] = {
      {"unknown skill", false, 1, 0, true},
      {"known skill", true, 1, 6, false},
      {"two skill outcomes in one mix", false, 3, 6 + 3, true},
  };
  // The skills list's entry for ChargeAttack, whose picture the unlock popup shows.
  SkillInfo chargeAttack;
  chargeAttack.skillKey = ToInt(SkillId::ChargeAttack);
  auto picture = std::make_shared<engine::Sprite>();
  picture->name = "skill_803";
  chargeAttack.sprite = picture;
  engine::Image* popupIcon = nullptr;
  {
    engine::Engine::BuildScope build(engine);
    engine::GameObject& list = Object("SkillSlot803");
    list.tag = "SkillSlot";
    auto& entry = list.AddComponent<SkillSlot>();
    entry.skillKey = chargeAttack.skillKey;
    entry.skillInfo = &chargeAttack;
    popupIcon = &Object("Icon", &popup->gameObject()).AddComponent<engine::Image>();
    mix->skillUnlockPopupIcon = popupIcon;
  }
  for (const auto& c : cases) {
    status->SetPlayerSkill(c.known ? engine::IntDictionary{{ToInt(SkillId::ChargeAttack), 1}} : engine::IntDictionary{});
    // The first row leaves the popup open, and without hiding it the known-skill row could not
    // tell that no new popup was shown.
    popup->Hide(false);
    for (I index : {I::Ruby, I::SkillStone, I::ManaStone}) {
      // Stones won in the previous row would spoil the expected count, so the stacks are emptied,
      // with the free count reset after the total.
      Stack(index).totalStacks = 0;
      Stack(index).InitVirtualStacks();
    }
    Hold(I::Ruby, 3 * c.rolls);
    Hold(I::SkillStone, c.rolls);
    Fill(I::Ruby, I::Ruby, I::Ruby, I::SkillStone, c.rolls);
    int unlockedSkills = 0;
    const auto token = mix->skillUnlocked.Subscribe([&](int) { ++unlockedSkills; });
    if (c.rolls == 1) {
      engine.random.ScriptFloats({1.0f});
    } else {
      engine.random.ScriptFloats({1.0f, 0.5f, 1.0f});  // skill, mana stones x3, skill again
    }
    ASSERT_TRUE(mix->MixItems()) << c.what;
    // The handler refers to a counter local to this pass of the loop, so it must be removed before
    // the next one.
    mix->skillUnlocked.Unsubscribe(token);
    engine.RunFor(mix->destroyDelay + 0.5);
    EXPECT_EQ(Stack(I::ManaStone).totalStacks, c.manaStones) << c.what;
    EXPECT_EQ(unlockedSkills, c.unlocked ? 1 : 0) << c.what;
    EXPECT_EQ(popup->isVisible(), c.unlocked) << c.what;
    EXPECT_EQ(popupIcon->sprite, c.unlocked ? picture : nullptr) << c.what;
    // The picture from this row must not remain, because the known-skill row expects the icon to
    // stay empty.
    popupIcon->sprite = nullptr;
    EXPECT_TRUE(status->playerSkill->Contains(ToInt(SkillId::ChargeAttack))) << c.what;
    EXPECT_EQ(Stack(I::Ruby).totalStacks, 0) << c.what;
    EXPECT_EQ(Stack(I::SkillStone).totalStacks, 0) << c.what;
  }
}

TEST_F(MixerFixture, AfterAMixOrAClearTheStacksShowTheirRealCounts) {
  Hold(I::Ruby, 12);
  Hold(I::Emerald, 12);
  Hold(I::Crystal, 12);
  // Rubies fill two slots of 5, so 10 of 12 are reserved and 2 stay free. Clearing gives all of
  // them back without touching the total.
  Fill(I::Ruby, I::Ruby, I::Emerald, I::Crystal, 5);
  EXPECT_EQ(Stack(I::Ruby).virtualStacks, 2);
  inventory->ClearAllMixerSlots();
  EXPECT_EQ(Stack(I::Ruby).totalStacks, 12);
  EXPECT_EQ(Stack(I::Ruby).virtualStacks, 12);
  EXPECT_EQ(inventory->mixMinQty, -1);
  EXPECT_TRUE(inventory->firstSlotEmpty);
  for (const MixerSlot* slot : mixer) EXPECT_TRUE(slot->isEmpty);

  Fill(I::Ruby, I::Ruby, I::Emerald, I::Crystal, 5);
  // The rolls are not scripted here, and a mix may win rubies. The counts are still exact because
  // they are read before the engine runs again, while any winnings are still lying as pickups.
  ASSERT_TRUE(mix->MixItems());
  EXPECT_EQ(Stack(I::Ruby).totalStacks, 2);
  EXPECT_EQ(Stack(I::Ruby).virtualStacks, 2);
  EXPECT_EQ(Stack(I::Emerald).totalStacks, 7);
  EXPECT_EQ(Stack(I::Crystal).totalStacks, 7);
  // A step of 10 against a real count of 2 moves only 2. Had the free count gone stale after the
  // mix, the slot could hold units that were already spent.
  inventory->ChangeMixQtyMultiplier(10);
  EXPECT_TRUE(Stack(I::Ruby).ClickInventorySlot());
  EXPECT_EQ(mixer[0]->totalStacks, 2) << "a new fill reserves at most the real count";
}

// A penalty that takes reserved units: the mix is refused, pays nothing and hands the mixer back.
TEST_F(MixerFixture, AMixNeverPaysForUnitsThatAreGone) {
  engine::LogCapture log;
  Hold(I::Ruby, 10);
  Hold(I::Sapphire, 5);
  Hold(I::PowerStone, 5);
  Fill(I::Ruby, I::Ruby, I::Sapphire, I::PowerStone, 5);
  // All 10 rubies are reserved, and the penalty leaves 6 owned while the mixer still expects 10.
  Stack(I::Ruby).SubPenaltyStacks(4);
  EXPECT_EQ(Stack(I::Ruby).virtualStacks, 0);
  // The costs must be checked as a whole before any is paid: the sapphires could cover their
  // share, yet they keep all 5.
  EXPECT_FALSE(mix->MixItems());
  EXPECT_TRUE(log.Contains("MixItems 처리 되지 않은 오류 발생"));
  EXPECT_TRUE(Pickups().empty());
  EXPECT_EQ(Stack(I::Ruby).totalStacks, 6);
  EXPECT_EQ(Stack(I::Sapphire).totalStacks, 5);
  EXPECT_EQ(Stack(I::Ruby).virtualStacks, 6) << "what is left is free again";
  EXPECT_EQ(Stack(I::Sapphire).virtualStacks, 5);
  for (const MixerSlot* slot : mixer) EXPECT_TRUE(slot->isEmpty);
}

TEST(MixTable, TheShippedRecipesCoverEveryGemCodeAndStone) {
  MixTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(MixTableLoader(kAssets).Load(table, error)) << error;
  // Fourteen gem codes with three stones each make 42 keys.
  EXPECT_EQ(table.mixData.size(), 42u);
  // A recipe is three weights, three item indexes and three quantities. Key 21 reads as 0.2 for
  // ruby x3, 0.6 for red orb x3 and 0.2 for red orb x5. In key 322 the last digit is the skill
  // stone, and index 11 is the skill unlock.
  EXPECT_EQ(table.mixData.at(21), "0.20:0.60:0.20/0:6:6/3:3:5");
  EXPECT_EQ(table.mixData.at(322), "0.20:0.75:0.05/2:5:11/3:3:6");
}

TEST(MixTable, BrokenRecipesAreRefusedNamingTheEntry) {
  // Each row breaks a usable key 21 recipe in one place, such as weights that add up to 1.1. The
  // two huge keys are 21 plus and minus 4294967296, so both would turn into a valid 21 if cut to
  // 32 bits. The range has to be checked before the key is narrowed.
  const struct {
    const char* recipe;
    const char* problem;
  } cases[] = {
      {R"({"key": 21, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.3/0:6:6/3:3:5"})", "sum to 1"},
      {R"({"key": 21, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.2/0:6:12/3:3:5"})", "from 0 to 11"},
      {R"({"key": 21, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.2/0:6:6/3:0:5"})", "from 1 to 999999"},
      {R"({"key": 21, "specialStone": "PowerStone", "recipe": "0.2:0.6/0:6:6/3:3:5"})", "three values"},
      {R"({"key": 21, "specialStone": "SkillStone", "recipe": "0.2:0.6:0.2/0:6:6/3:3:5"})", "last digit"},
      {R"({"key": 71, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.2/0:6:6/3:3:5"})", "gem code"},
      {R"({"key": 4294967317, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.2/0:6:6/3:3:5"})", "gem code"},
      {R"({"key": -4294967275, "specialStone": "PowerStone", "recipe": "0.2:0.6:0.2/0:6:6/3:3:5"})", "gem code"},
      {R"({"key": 21, "specialStone": "PowerStone", "recipe": "a:0.6:0.2/0:6:6/3:3:5"})", "not a number"},
  };
  for (const auto& c : cases) {
    MixTableLoader::Table table;
    std::string error;
    EXPECT_FALSE(MixTableLoader(kAssets).LoadText(std::string(R"({"recipes": [)") + c.recipe + "]}", table, error));
    EXPECT_NE(error.find("recipe "), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  MixTableLoader::Table table;
  std::string error;
  // An empty list is valid JSON, so the loader must also check that every key is present. It
  // reports the first gap, key 0.
  EXPECT_FALSE(MixTableLoader(kAssets).LoadText(R"({"recipes": []})", table, error));
  EXPECT_NE(error.find("no recipe for the key 0"), std::string::npos) << error;
}

}  // namespace

TEST(MixBook, KeepsOnlyRecipesAndOutcomesTheMixerCanMake) {
  // A key is the gem code times ten plus the stone digit, 0 to 2, and the outcomes are a mask of
  // three bits. Key 60 fails because a sum of 6 folds to 2 and is never a code; key 13 fails on
  // its stone digit. Mask 0b1000 names an outcome that no recipe has.
  const struct {
    const char* what;
    int32_t key;
    int32_t outcomes;
    bool kept;
  } cases[] = {
      {"three crystals with a skill stone", 2, 0b100, true},
      {"every outcome of the last gem code", 211, MixBook::ALL_OUTCOMES, true},
      {"a gem code the slots cannot make", 60, 1, false},
      {"a fourth stone", 13, 1, false},
      {"a negative key", -10, 1, false},
      {"no outcome", 10, 0, false},
      {"a fourth outcome", 10, 0b1000, false},
  };
  for (const auto& c : cases) {
    MixBook book;
    EXPECT_EQ(book.Restore(c.key, c.outcomes), c.kept) << c.what;
    // A refused entry must read back as 0, the same as a recipe that was never mixed.
    EXPECT_EQ(book.Outcomes(c.key), c.kept ? c.outcomes : 0) << c.what;
  }
  MixBook book;
  // Record takes the place of one outcome, where Restore takes a whole mask. Places 0 and 2 give
  // 0b101, the repeat changes nothing, and both the fourth outcome and the impossible key 63 are
  // dropped without adding an entry.
  book.Record(12, 0);
  book.Record(12, 2);
  book.Record(12, 2);
  book.Record(12, 3);
  book.Record(63, 0);
  EXPECT_EQ(book.Outcomes(12), 0b101);
  EXPECT_EQ(book.Entries().size(), 1u);
}
