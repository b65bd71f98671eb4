// The rare items: their counts, purchases with seal stones, bonuses and texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/content/RareItemTableLoader.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "items/RareItemTabController.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizationManager.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;
// The path comes in through a build-time macro, so the tests read the source tree's table and not
// a copy.
const fs::path kAssets = SEALKEEP_SOURCE_ASSETS;

// The shipped rare items on their slots with their texts, a seal-stone stack, the tab, the game
// record and the player status.
struct RareItemFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_rare");
  RareItemTableLoader::Table table;
  GameManager* game = nullptr;
  PlayerStatusManager* status = nullptr;
  RareItemTabController* tab = nullptr;
  InventorySlot* sealStones = nullptr;
  engine::GameObject* shelf = nullptr;
  LocalizationManager* localization = nullptr;

  // One build scope lasts to the end of SetUp, so the tags and slotIndex are set before the
  // components wake. The table is loaded first: if that fails, ASSERT_TRUE leaves SetUp and the
  // test body does not run.
  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    std::string error;
    ASSERT_TRUE(RareItemTableLoader(kAssets).Load(table, error)) << error;
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::Engine::BuildScope build(engine);
    localization = &Object("LocalizationManager").AddComponent<LocalizationManager>();
    game = &Object("GameManager").AddComponent<GameManager>();
    status = &Object("PlayerStatusManager").AddComponent<PlayerStatusManager>();
    engine::GameObject& bag = Object("Inventory");
    bag.tag = "InventoryUI";
    sealStones = &Object("SealStones", &bag).AddComponent<InventorySlot>();
    sealStones->slotIndex = ToInt(ItemIndex::SealStone);
    shelf = &Object("RareItems");
    shelf->tag = "RareItemUI";
    tab = &Object("Tab").AddComponent<RareItemTabController>();
    Object("InventoryManager").AddComponent<InventoryManager>();
  }
  void TearDown() override {
    // The static pointer outlives this fixture's engine, so it is cleared before another test
    // builds its own manager.
    InventoryManager::instance = nullptr;
    fs::remove_all(data);
  }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  // Searches the loaded table and shares ownership of the record found, or returns null. Both Slot
  // overloads read through the pointer, so the index asked for has to be in the table.
  std::shared_ptr<const RareItem> Shipped(RareItemIndex index) const {
    for (const auto& item : table.rareItems) {
      if (item->rareItemIdx == ToInt(index)) return item;
    }
    return nullptr;
  }

  // Built as the scene builds it: the slot wakes once its fields are set.
  RareItemSlot& Slot(std::shared_ptr<const RareItem> item) {
    engine::Engine::BuildScope build(engine);
    engine::GameObject& object = Object("RareItem", shelf);
    auto& slot = object.AddComponent<RareItemSlot>();
    slot.rareItem = std::move(item);
    // The argument was moved from on the line above, so the index is read through the slot's own
    // pointer.
    slot.rareItemSlotIdx = slot.rareItem->rareItemIdx;
    slot.rareItemTabController = tab;
    slot.itemNameText = &Object("Name", &object).AddComponent<engine::Text>();
    slot.stacksText = &Object("Count", &object).AddComponent<engine::Text>();
    slot.descriptionText = &Object("Description", &object).AddComponent<engine::Text>();
    slot.costText = &Object("Cost", &object).AddComponent<engine::Text>();
    return slot;
  }
  // Copies the shipped record before changing it, because the table's entries are shared and
  // const. A test can then choose round numbers for bonus, price and maximum while the index and
  // texts stay as shipped.
  RareItemSlot& Slot(RareItemIndex index, float perUnit, int ssPerBuy, int maxStacks) {
    auto item = std::make_shared<RareItem>(*Shipped(index));
    item->addPerValue = perUnit;
    item->ssPerBuy = ssPerBuy;
    item->maxStacks = maxStacks;
    return Slot(item);
  }
};

TEST_F(RareItemFixture, APickupPastTheMaximumStopsThereAndShowsMax) {
  RareItemSlot& slot = Slot(RareItemIndex::LuckyCharm, 0.01f, 10, 10);
  engine.Step();
  slot.AddStacks(8);
  EXPECT_EQ(slot.stacksText->text, "8 | 10");
  EXPECT_EQ(slot.costText->text, "10");
  slot.AddStacks(5);
  EXPECT_EQ(slot.currentStacks, 10);
  EXPECT_TRUE(slot.isMax);
  EXPECT_EQ(slot.stacksText->text, "MAX");
  EXPECT_EQ(slot.costText->text, "MAX");
  slot.AddStacks(1);
  EXPECT_FALSE(slot.canBuy);
  EXPECT_EQ(slot.currentStacks, 10);
  EXPECT_FLOAT_EQ(game->gameData.AdditionalItemDropRate, 0.1f);
}

// Each expected purchase is the smallest of three limits: the multiplier, the room left under the
// maximum, and the stones divided by the price of 5, rounded down. In the first row these are 10,
// 7 and 4, so 3 becomes 7 and all 20 stones go. In the second they are 10, 7 and 19, so 7 units
// cost 35 and leave 64.
TEST_F(RareItemFixture, BuyingTakesWhatTheRoomAndTheSealStonesAllow) {
  const struct {
    const char* what;
    MulNum multiplier;
    int held, maxStacks, sealStones;
    int count, sealStonesLeft;
  } cases[] = {
      {"x10 with room for 7 and stones for 4", MulNum::Ten, 3, 10, 20, 7, 0},
      {"x10 with room for 7 and stones for more", MulNum::Ten, 3, 10, 99, 10, 64},
      {"x1 with exactly the price", MulNum::One, 0, 10, 5, 1, 0},
      {"x1 one stone short", MulNum::One, 0, 10, 4, 0, 4},
      {"x100 with stones for none", MulNum::Hundred, 0, 10, 4, 0, 4},
      {"at the maximum", MulNum::One, 10, 10, 50, 10, 50},
  };
  for (const auto& c : cases) {
    RareItemSlot& slot = Slot(RareItemIndex::RingOfWind, 0.02f, 5, c.maxStacks);
    engine.Step();
    slot.AddStacks(c.held);
    // All the cases share one seal-stone stack, so what the previous case left is cleared before
    // this one's stock goes in.
    sealStones->totalStacks = 0;
    if (c.sealStones > 0) sealStones->AddStacks(c.sealStones);
    tab->multiplierNumber = c.multiplier;
    slot.BuyRareItem();
    EXPECT_EQ(slot.currentStacks, c.count) << c.what;
    EXPECT_EQ(sealStones->totalStacks, c.sealStonesLeft) << c.what;
    slot.gameObject().SetActive(false);
  }
}

// The belt gets 0.5 a unit so that three units make 1.5, where the points granted and the text
// differ. The other items keep their shipped values: 17 cloak units at 0.002 make 0.034, written
// as 3.4%.
TEST_F(RareItemFixture, BonusesReachTheirTargetsAndTheDescriptionsShowThem) {
  RareItemSlot& belt = Slot(RareItemIndex::BeltOfStrength, 0.5f, 1, 100);
  RareItemSlot& cloak = Slot(Shipped(RareItemIndex::EvasionCloak));
  RareItemSlot& ring = Slot(Shipped(RareItemIndex::RingOfRegeneration));
  RareItemSlot& wind = Slot(Shipped(RareItemIndex::RingOfWind));
  engine.Step();
  belt.AddStacks(3);
  EXPECT_EQ(status->rareItemStrength, 1) << "1.5 is truncated";
  EXPECT_EQ(belt.stacksText->text, "3") << "attribute items show the count alone";
  EXPECT_EQ(belt.descriptionText->text, "Strength +1.5") << "the bonus held shows its tenths; 1 point is granted";

  cloak.AddStacks(17);
  EXPECT_FLOAT_EQ(game->gameData.DodgeRate, 0.034f);
  EXPECT_EQ(cloak.descriptionText->text, "Dodge chance 3.4%");
  ring.AddStacks(25);
  EXPECT_EQ(ring.descriptionText->text, "Mana regeneration +5.0% every 2.0 s");
  wind.AddStacks(10);
  EXPECT_EQ(wind.descriptionText->text, "Attack speed x1.20");

  // Only the field changes here, so the slot is asked to write its texts again before they are
  // read. The count stays at 17, so the figure is still 3.4%.
  localization->selectedLanguage = Language::Korean;
  cloak.UpdateRareItemSlotUI();
  EXPECT_EQ(cloak.itemNameText->text, "회피의 망토");
  EXPECT_EQ(cloak.descriptionText->text, "회피 확률 3.4%");
}

TEST_F(RareItemFixture, ASavedCountOfZeroStillAppliesItsBonus) {
  RareItemSlot& cloak = Slot(Shipped(RareItemIndex::EvasionCloak));
  engine.Step();
  // This rate stands for an old bonus. Adding zero units has to replace it with 0, which shows
  // that the slot sets the rate from its count and does not add to it; an early return on zero
  // would leave 0.2.
  game->gameData.DodgeRate = 0.2f;
  cloak.AddStacks(0);
  EXPECT_FLOAT_EQ(game->gameData.DodgeRate, 0.0f);
  EXPECT_TRUE(cloak.canBuy);
  EXPECT_EQ(cloak.stacksText->text, "0 | 170");
}

TEST(RareItemTable, TheShippedItemsReachTheDropCapsWithTheirLastUnit) {
  RareItemTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(RareItemTableLoader(kAssets).Load(table, error)) << error;
  ASSERT_EQ(table.rareItems.size(), 10u);
  const GameData caps;
  const std::pair<RareItemIndex, float> capped[] = {
      {RareItemIndex::RingOfRegeneration, caps.MaxAdditionalManaRegen},
      {RareItemIndex::RingOfWind, caps.MaxAdditionalAttackSpeed},
      {RareItemIndex::EvasionCloak, caps.MaxDodgeRate},
      {RareItemIndex::LuckyPendant, caps.MaxAdditionalRareItemDropRate},
      {RareItemIndex::LuckyCharm, caps.MaxAdditionalItemDropRate},
  };
  // Unit bonus times maximum stacks has to land on the cap, so a full stack neither wastes units
  // nor falls short. For the cloak that is 0.002 x 170 = 0.34. The tolerance covers float
  // rounding.
  for (const auto& [index, cap] : capped) {
    for (const auto& item : table.rareItems) {
      if (item->rareItemIdx != ToInt(index)) continue;
      EXPECT_NEAR(item->addPerValue * static_cast<float>(item->maxStacks), cap, 1e-4) << item->itemName_EN;
    }
  }
}

TEST(RareItemTable, BrokenRecordsAreRefusedNamingTheEntry) {
  // This piece has no braces: it completes an object opened in front of it. The fourth record
  // writes its own texts, since its fault is there: the English description lacks the $.
  const std::string good =
      R"("itemName_EN": "Ring", "itemName_KR": "반지", "itemDescription_EN": "+# every $", "itemDescription_KR": "+# $",
         "sprite": "item_ring_of_regeneration")";
  const struct {
    std::string record;
    const char* problem;
  } cases[] = {
      {R"({"rareItemIdx": "RingOfRegeneration", "addPerValue": -1, "ssPerBuy": 5, "maxStacks": 10, )" + good + "}",
       "\"addPerValue\""},
      {R"({"rareItemIdx": "RingOfRegeneration", "addPerValue": 0.1, "ssPerBuy": 0, "maxStacks": 10, )" + good + "}",
       "\"ssPerBuy\""},
      {R"({"rareItemIdx": "RingOfFire", "addPerValue": 0.1, "ssPerBuy": 5, "maxStacks": 10, )" + good + "}",
       "RingOfFire"},
      {R"({"rareItemIdx": "RingOfRegeneration", "addPerValue": 0.1, "ssPerBuy": 5, "maxStacks": 10,
          "itemName_EN": "Ring", "itemName_KR": "반지", "itemDescription_EN": "+#", "itemDescription_KR": "+# $",
          "sprite": "x"})",
       "\"$\""},
  };
  for (const auto& c : cases) {
    RareItemTableLoader::Table table;
    std::string error;
    // The record goes in as text, yet the error has to name rare_items.json as well as the faulty
    // field or value.
    EXPECT_FALSE(RareItemTableLoader(kAssets).LoadText(R"({"rareItems": [)" + c.record + "]}", table, error));
    EXPECT_NE(error.find("rare_items.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
}

}  // namespace
