// The combination and rare-item screens of the main scene, driven through their own widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/content/ItemTableLoader.hpp"
#include "app/content/MixTableLoader.hpp"
#include "app/content/RareItemTableLoader.hpp"
#include "app/play/BattleTally.hpp"
#include "app/scene/MainScene.hpp"
#include "app/screens/InventoryLayout.hpp"
#include "core/Enums.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/MixerSlot.hpp"
#include "items/RareItemSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

// The main scene without a battle, on the packaged art, texts and item, rare-item and recipe tables.
struct ItemScreensFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_screens");
  ItemTableLoader::Table items;
  RareItemTableLoader::Table rareItems;
  MixTableLoader::Table recipes;
  // Follows the scene from the beforeLoad callback, so it is already attached when a test buys or
  // mixes something.
  BattleTally tally;
  GameObject* canvas = nullptr;

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    const fs::path assets(SEALKEEP_SOURCE_ASSETS);
    engine::ShapeArt::BuildFolder(engine.Render(), assets / "art" / "ui");
    engine::ShapeArt::BuildFolder(engine.Render(), assets / "art" / "items");
    std::string error;
    // Each table has to load before the scene is built from pointers to it; a failed load ends
    // SetUp here with the loader's own message.
    ASSERT_TRUE(ItemTableLoader(assets, &engine.Render()).Load(items, error)) << error;
    ASSERT_TRUE(RareItemTableLoader(assets, &engine.Render()).Load(rareItems, error)) << error;
    ASSERT_TRUE(MixTableLoader(assets).Load(recipes, error)) << error;
    engine.scenes.Register(kMainSceneName, [this](engine::Scene& scene) {
      MainSceneContent content;
      content.items = &items;
      content.rareItems = &rareItems;
      content.mixRecipes = &recipes;
      content.beforeLoad = [this](const MainSceneParts& parts) { tally.Follow(parts); };
      BuildMainScene(scene, content);
    });
    testsupport::LoadAndStart(engine, kMainSceneName);
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
  }
  void TearDown() override { fs::remove_all(data); }

  // Looks a widget up by its path below the canvas and throws when the object or the component is
  // absent, so a renamed piece fails with its path and not with a null access.
  template <typename T>
  T& Part(std::string_view path) const {
    GameObject* object = canvas->Find(path);
    T* part = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (part == nullptr) throw std::runtime_error("no such part: " + std::string(path));
    return *part;
  }
  // Needs the scene started and a stack of that number in it, because the result of FirstStack is
  // dereferenced at once.
  static InventorySlot& Stack(ItemIndex index) { return *InventoryManager::instance->FirstStack(ToInt(index)); }
  // Holds a stack's button down for the given time and then lets go. The length matters: the test
  // below gets three rubies into the mixer from 0.5 seconds, while 0.05 stands for a short press.
  // The last step lets the release take effect before the caller reads anything.
  void Press(ItemIndex index, double seconds) {
    auto& button = *Stack(index).gameObject().GetComponent<engine::Button>();
    button.onPointerDown.Invoke();
    engine.RunFor(seconds);
    button.onPointerUp.Invoke();
    engine.Step();
  }
};

TEST_F(ItemScreensFixture, TheRareItemScreenListsEveryItemWithItsCountBonusAndPrice) {
  const auto slots = InventoryManager::instance->rareItemUI->GetComponentsInChildren<RareItemSlot>(true);
  ASSERT_EQ(slots.size(), 10u);
  for (size_t i = 0; i < slots.size(); ++i) {
    const RareItemSlot& slot = *slots[i];
    // Slots and table are compared position by position, so the screen must keep the order of the
    // table.
    EXPECT_EQ(slot.rareItem, rareItems.rareItems[i]);
    EXPECT_EQ(slot.RareItemSlotIdx(), rareItems.rareItems[i]->rareItemIdx);
    EXPECT_EQ(slot.itemNameText->text, slot.rareItem->itemName_EN);
    EXPECT_FALSE(slot.descriptionText->text.empty());
    EXPECT_EQ(slot.descriptionText->text.find('#'), std::string::npos) << slot.descriptionText->text;
    EXPECT_EQ(slot.costText->text, std::to_string(slot.rareItem->ssPerBuy));
    // Only the first character is compared, which leaves the text after the count free.
    EXPECT_EQ(slot.stacksText->text.substr(0, 1), "0");
  }
  // Exactly the price is put on the stack, so the purchase must bring it to 0. The row is named
  // after the item's own number, 19, not its place among the ten.
  Stack(ItemIndex::SealStone).AddStacks(5);
  Part<engine::Button>("Screens/RareItemScreen/ListView/Content/RareItem19/BuyButton").onClick.Invoke();
  EXPECT_EQ(Stack(ItemIndex::SealStone).totalStacks, 0);
  nlohmann::json report;
  tally.AddTo(report);
  // A missing key reads as null through this operator, so an untallied purchase fails the
  // comparison and does not throw.
  EXPECT_EQ(report["rareItems"]["19"], 1);
}

// Hold rubies for three steps, then press rubies, emeralds and a crystal: three rolls of key 20.
TEST_F(ItemScreensFixture, PressingTheStacksFillsTheMixerAndTheMixButtonPaysOut) {
  Part<engine::Button>("TabBar/TabButton2").onClick.Invoke();
  Stack(ItemIndex::Ruby).AddStacks(10);
  Stack(ItemIndex::Emerald).AddStacks(10);
  Stack(ItemIndex::Crystal).AddStacks(10);
  engine::Button& mix = Part<engine::Button>("Screens/CombinationScreen/MixUI/MixButton");
  Press(ItemIndex::Ruby, 0.5);
  EXPECT_EQ(Part<engine::Text>("Screens/CombinationScreen/MixUI/MixerSlot0/Count").text, "3");
  // Three of the ten rubies are in the mixer, so 10 - 3 = 7 are shown.
  EXPECT_EQ(Stack(ItemIndex::Ruby).stacksText->text, "7") << "the stack shows what is left free";
  Press(ItemIndex::Ruby, 0.05);
  Press(ItemIndex::Emerald, 0.05);
  // Rubies twice and emeralds once are not yet enough; the button comes on with the crystal.
  EXPECT_FALSE(mix.interactable);
  Press(ItemIndex::Crystal, 0.05);
  EXPECT_TRUE(mix.interactable);

  mix.onClick.Invoke();
  // Three rolls take 6 rubies, 3 emeralds and 3 crystals, that is two, one and one for each roll,
  // so stacks of 10 end at 4, 7 and 7. The costs, the result line and the button are all checked
  // without a step, so they must change within the click.
  EXPECT_EQ(Stack(ItemIndex::Ruby).totalStacks, 4);
  EXPECT_EQ(Stack(ItemIndex::Emerald).totalStacks, 7);
  EXPECT_EQ(Stack(ItemIndex::Crystal).totalStacks, 7);
  EXPECT_FALSE(Part<engine::Text>("Screens/CombinationScreen/MixUI/Results/ResultText0").text.empty());
  EXPECT_FALSE(mix.interactable);
  nlohmann::json report;
  tally.AddTo(report);
  // The three rolls came from one click and count as one mix.
  EXPECT_EQ(report["mixes"], 1);
  EXPECT_EQ(report["skillsUnlockedByMix"], 0);
  // The result line is shown for a limited time and must be blank again after 4.5 seconds.
  engine.RunFor(4.5);
  EXPECT_TRUE(Part<engine::Text>("Screens/CombinationScreen/MixUI/Results/ResultText0").text.empty());
}

// Every piece of the combination screen has its own room: nothing a player reads or presses lies
// under another piece, and all of it sits inside the screen.
TEST_F(ItemScreensFixture, TheCombinationScreensPiecesDoNotCoverEachOther) {
  const std::string screen = "Screens/CombinationScreen/";
  std::vector<std::string> pieces = {"MixUI/MixButton", "MixUI/ClearButton", "MixUI/Results",
                                     "CombinationMultiplier/Multiplierx1", "CombinationMultiplier/Multiplierx10",
                                     "CombinationMultiplier/Multiplierx100"};
  // The slot and stack names are made from the layout's own counts, so an added slot is checked
  // too.
  for (int i = 0; i < MixerSlot::SLOT_COUNT; ++i) pieces.push_back("MixUI/MixerSlot" + std::to_string(i));
  for (int i = 0; i < InventoryLayout::kStackCount; ++i) pieces.push_back("Inventory/InventoryUI/Item" + std::to_string(i));
  // The prefix ends in a slash for joining paths; it is cut off here to find the screen object
  // itself.
  const engine::Rect area = engine::RectTransform::Of(*canvas->Find(screen.substr(0, screen.size() - 1))).CanvasRect();
  std::vector<engine::Rect> rects;
  for (const std::string& piece : pieces) {
    GameObject* object = canvas->Find(screen + piece);
    // Stops the test and does not skip the piece, which keeps pieces and rects in step: the loops
    // below use one index for both.
    ASSERT_NE(object, nullptr) << piece;
    const engine::Rect r = engine::RectTransform::Of(*object).CanvasRect();
    // Touching the border of the screen still counts as inside.
    EXPECT_TRUE(r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
                r.y + r.height <= area.y + area.height)
        << piece << " leaves the screen";
    rects.push_back(r);
  }
  for (size_t a = 0; a < rects.size(); ++a) {
    // Starting at a + 1 visits each pair once and never compares a piece with itself.
    for (size_t b = a + 1; b < rects.size(); ++b) {
      const engine::Rect& p = rects[a];
      const engine::Rect& q = rects[b];
      // Two pieces are apart when one ends before the other begins on either axis. A shared edge
      // is allowed: a piece from 0 to 10 and one starting at 10 do not overlap.
      const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
      EXPECT_TRUE(apart) << pieces[a] << " and " << pieces[b] << " overlap";
    }
  }
}

}  // namespace
