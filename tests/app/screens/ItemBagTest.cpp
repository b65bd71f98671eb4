/*
 * Drives the item bag of the main scene and checks that what the widgets show agrees with the
 * stacks behind them. SetUp builds the scene on a fresh data folder; the tests then change counts
 * on the InventorySlot objects, or press buttons, and read the result from widgets found by their
 * path under the canvas. The counts live in the stacks, while the bag, the top bar and the
 * exchange popup display or change them. InventoryManager::instance is the way to the stacks, so
 * the scene must have started before one is asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/content/ItemTableLoader.hpp"
#include "app/scene/MainScene.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemWindowSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "presentation/LocalizationManager.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The main scene without a battle, on the packaged art, texts and item table.
struct ItemBagFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_itembag");
  // The scene builder receives a pointer to this table, so it is a member that lasts through the
  // test and not a local of SetUp.
  ItemTableLoader::Table items;
  GameObject* canvas = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    const fs::path assets(SEALKEEP_SOURCE_ASSETS);
    engine::ShapeArt::BuildFolder(engine.Render(), assets / "art" / "ui");
    engine::ShapeArt::BuildFolder(engine.Render(), assets / "art" / "items");
    std::string error;
    // The loader is handed the render system, so both art folders are built before it runs. On
    // failure the message it left in error becomes the test's output.
    ASSERT_TRUE(ItemTableLoader(assets, &engine.Render()).Load(items, error)) << error;

    engine.scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent content;
      content.items = &items;
      BuildMainScene(scene, content);
    });
    testsupport::LoadAndStart(engine, kMainSceneName);
    // A fatal assertion inside a helper only leaves that helper; this wrapper makes SetUp stop
    // too, so no test runs with a null canvas.
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
  }
  void TearDown() override { fs::remove_all(data); }

  // Throws when the object or its component is absent, since a reference cannot be null; the
  // exception fails the test and names the path. Inactive objects must be reachable too: the bag
  // is fetched while it is still closed.
  template <typename T>
  T& Part(std::string_view path) const {
    GameObject* object = canvas->Find(path);
    T* part = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (part == nullptr) throw std::runtime_error("no such part: " + std::string(path));
    return *part;
  }
  // Compares slot numbers instead of indexing the list, so it does not depend on the order of the
  // children. The argument true takes in inactive slots.
  static InventorySlot& Stack(ItemIndex index) {
    for (InventorySlot* slot : InventoryManager::instance->inventoryUI->GetComponentsInChildren<InventorySlot>(true)) {
      if (slot->SlotIdx() == ToInt(index)) return *slot;
    }
    throw std::runtime_error("no stack");
  }
  engine::PopupView& Bag() const { return Part<engine::PopupView>("ItemBagWindow"); }
  std::string BagCount(ItemIndex index) const {
    return Part<engine::Text>("ItemBagWindow/Window/Grid/Item" + std::to_string(ToInt(index)) + "/Count").text;
  }
  void OpenBag() {
    Part<engine::Button>("TopBar/ItemBagButton").onClick.Invoke();
    engine.Step();
  }
};

// The children must come back in item order: the slot at position i has number i, and so does the
// item it holds. With nothing collected, each count reads "0" and each icon is dimmed.
TEST_F(ItemBagFixture, MainSceneHoldsTheThirteenStacksInItemOrderWhereTheManagerFindsThem) {
  InventoryManager* manager = InventoryManager::instance;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->inventoryUI, nullptr);
  ASSERT_NE(manager->rareItemUI, nullptr);
  ASSERT_NE(manager->mixerUI, nullptr);
  EXPECT_EQ(manager->inventoryUI->tag, "InventoryUI");
  EXPECT_EQ(manager->rareItemUI->tag, "RareItemUI");
  EXPECT_EQ(manager->mixerUI->tag, "MixUI");

  const auto stacks = manager->inventoryUI->GetComponentsInChildren<InventorySlot>(true);
  ASSERT_EQ(stacks.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    const InventorySlot& slot = *stacks[static_cast<size_t>(i)];
    EXPECT_EQ(slot.SlotIdx(), i);
    ASSERT_NE(slot.iventorySlotItem, nullptr) << i;
    EXPECT_EQ(slot.iventorySlotItem->SlotIdx(), i);
    ASSERT_TRUE(slot.iconImage && slot.stacksText) << i;
    EXPECT_EQ(slot.iconImage->sprite, slot.iventorySlotItem->sprite) << i;
    EXPECT_EQ(slot.stacksText->text, "0") << i;
    EXPECT_FLOAT_EQ(slot.iconImage->color.a, InventorySlot::EMPTY_ICON_ALPHA) << i;
  }
}

TEST_F(ItemBagFixture, BagOpensFromTheTopBarShowsEveryCountAndCloses) {
  EXPECT_FALSE(Bag().gameObject().activeSelf());
  Stack(ItemIndex::Crystal).AddStacks(42);
  OpenBag();
  EXPECT_TRUE(Bag().isVisible());
  EXPECT_TRUE(Bag().gameObject().ActiveInHierarchy());
  EXPECT_EQ(BagCount(ItemIndex::Crystal), "42");
  EXPECT_EQ(BagCount(ItemIndex::Ruby), "0");
  // Crystal is cell 3 and holds 42, so its icon is at full strength; cell 0 is still empty and
  // stays dimmed.
  EXPECT_EQ(Part<engine::Image>("ItemBagWindow/Window/Grid/Item3/Icon").color.a, 1.0f);
  EXPECT_FLOAT_EQ(Part<engine::Image>("ItemBagWindow/Window/Grid/Item0/Icon").color.a, InventorySlot::EMPTY_ICON_ALPHA);

  // A count that changes while the bag is open shows at once.
  Stack(ItemIndex::Crystal).SubStacks(2);
  // No frame is stepped here, so the cell must be refreshed within SubStacks itself: 42 - 2 = 40.
  EXPECT_EQ(BagCount(ItemIndex::Crystal), "40");

  Part<engine::Button>("ItemBagWindow/Window/CloseButton").onClick.Invoke();
  EXPECT_FALSE(Bag().isVisible());
}

// At x10 an exchange costs 10 seal stones and pays 10 * 20 = 200 crystals, so 15 held leaves 5. A
// stack tops out at 99999999: 99999799 + 200 just fits, while 99999800 + 200 would be one too
// many, and then neither stack changes.
TEST_F(ItemBagFixture, ExchangeThroughTheSealStonePopupPaysOnlyWhenConfirmedAffordableAndTheStackHasRoom) {
  const struct {
    int held;
    int crystalsHeld;
    bool confirm;
    int crystals;
    int sealStonesLeft;
  } cases[] = {
      {15, 0, true, 200, 5},                // rate 20 at x10
      {10, 0, true, 200, 0},                // exactly enough
      {9, 0, true, 0, 9},                   // too few: the popup reports 2
      {15, 0, false, 0, 15},                // cancelled
      {15, 99999799, true, 99999999, 5},    // fills the stack to its maximum
      {15, 99999800, true, 99999800, 15},   // would overflow: nothing is paid
  };
  for (const auto& c : cases) {
    InventorySlot& sealStones = Stack(ItemIndex::SealStone);
    InventorySlot& crystals = Stack(ItemIndex::Crystal);
    // The cases share one scene, so both stacks are emptied first. Amounts of zero are skipped
    // instead of being passed to SubStacks or AddStacks.
    if (sealStones.totalStacks > 0) sealStones.SubStacks(sealStones.totalStacks);
    if (crystals.totalStacks > 0) crystals.SubStacks(crystals.totalStacks);
    sealStones.AddStacks(c.held);
    if (c.crystalsHeld > 0) crystals.AddStacks(c.crystalsHeld);

    OpenBag();
    Part<engine::Button>("ItemBagWindow/Window/Grid/Item3").onClick.Invoke();
    engine.Step();
    Part<engine::Toggle>("SealStonePopup/Window/ExchangeBody/Multipliers/Multiplier10").isOn(true);
    const char* answer = c.confirm ? "SealStonePopup/Window/ExchangeButtons/ExchangeButton"
                                   : "SealStonePopup/Window/ExchangeButtons/NoButton";
    Part<engine::Button>(answer).onClick.Invoke();

    // Both stacks and the bag's cell are read straight after the click, so the exchange has to be
    // settled inside it.
    EXPECT_EQ(crystals.totalStacks, c.crystals) << c.held << " " << c.confirm;
    EXPECT_EQ(sealStones.totalStacks, c.sealStonesLeft) << c.held << " " << c.confirm;
    EXPECT_EQ(BagCount(ItemIndex::Crystal), std::to_string(c.crystals));
  }
}

// A cell that is for sale carries a Button, as the crystal's does, so these two must have none.
TEST_F(ItemBagFixture, SealStoneAndSkillUnlockCellsAreNotForSale) {
  for (ItemIndex index : {ItemIndex::SkillUnlock, ItemIndex::SealStone}) {
    const std::string path = "ItemBagWindow/Window/Grid/Item" + std::to_string(ToInt(index));
    EXPECT_EQ(canvas->Find(path)->GetComponent<engine::Button>(), nullptr) << path;
  }
}

TEST_F(ItemBagFixture, TopBarSealStoneCountFollowsTheStack) {
  engine::Text& shown = Part<engine::Text>("TopBar/SealStone/SealStoneText");
  EXPECT_EQ(shown.text, "0");
  InventorySlot& sealStones = Stack(ItemIndex::SealStone);
  sealStones.AddStacks(120);
  EXPECT_EQ(shown.text, "120");
  sealStones.SubStacks(20);
  EXPECT_EQ(shown.text, "100");
  // The penalty asks for 500 with only 100 left; the count stops at zero and does not go negative.
  sealStones.SubPenaltyStacks(500);
  EXPECT_EQ(shown.text, "0");
  EXPECT_FLOAT_EQ(Part<engine::Image>("TopBar/SealStone/SealStoneIcon").color.a, InventorySlot::EMPTY_ICON_ALPHA);
}

}  // namespace
