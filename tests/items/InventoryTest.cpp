// The item stacks with their reserved counts and displays, and the shipped material definitions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/content/ItemTableLoader.hpp"
#include "items/GemItem.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/ItemWindowSlot.hpp"
#include "items/OtherItem.hpp"
#include "items/SpecialStoneItem.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

using nlohmann::json;

namespace {

// The build supplies this root. The item tests read the real shipped table and art through it, so
// editing an asset can change what they see without any change in this code.
const std::filesystem::path kAssets = SEALKEEP_SOURCE_ASSETS;

// A ruby stack with its icon, its count and one item window display, under the inventory
// container, with the inventory manager.
struct StackFixture : ::testing::Test {
  engine::Engine engine;
  InventoryManager* manager = nullptr;
  InventorySlot* slot = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* count = nullptr;
  ItemWindowSlot* window = nullptr;
  engine::Text* windowCount = nullptr;
  engine::Image* windowIcon = nullptr;

  // The scene is registered, loaded and stepped once before Object() asks for the active scene.
  // The objects are then built inside a BuildScope that closes before the second Step, so each
  // test starts with components that have already been through one frame.
  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    {
      engine::Engine::BuildScope build(engine);
      engine::GameObject& bag = Object("Inventory");
      // No line here assigns manager->inventoryUI, yet the manager test expects it to be this
      // object, so the container has to stay recognisable by its name and tag.
      bag.tag = "InventoryUI";
      engine::GameObject& stack = Object("Ruby", &bag);
      slot = &stack.AddComponent<InventorySlot>();
      slot->slotIndex = static_cast<int32_t>(ItemIndex::Ruby);
      icon = &Object("Icon", &stack).AddComponent<engine::Image>();
      count = &Object("Count", &stack).AddComponent<engine::Text>();
      slot->iconImage = icon;
      slot->stacksText = count;
      // The window copy sits outside the bag and has no link back to the stack. Its texts and icon
      // follow the stack only because it is listed in itemWindowSlotArray below.
      engine::GameObject& copy = Object("WindowRuby");
      window = &copy.AddComponent<ItemWindowSlot>();
      windowIcon = &Object("Icon", &copy).AddComponent<engine::Image>();
      windowCount = &Object("Count", &copy).AddComponent<engine::Text>();
      window->iconImage = windowIcon;
      window->stacksText = windowCount;
      slot->itemWindowSlotArray = {window};
      manager = &Object("InventoryManager").AddComponent<InventoryManager>();
    }
    engine.Step();
  }
  // The instance pointer is static and outlives the fixture, so it is cleared to keep the next
  // test from reaching a manager that went away with this engine.
  void TearDown() override { InventoryManager::instance = nullptr; }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  // A stack holding `stacks` units, as the load leaves it.
  void Fill(int stacks) {
    // AddStacks logs an error for 0, so an empty stack is made by not calling it at all.
    if (stacks > 0) slot->AddStacks(stacks);
  }
};

TEST_F(StackFixture, AdditionsBeyondTheLimitAreRefusedWhole) {
  // From 99999990, adding 10 would give 100000000, one past maxStack, and nothing is added. Adding
  // 9 lands exactly on 99999999 and is accepted, so the limit itself is a legal count.
  Fill(99999990);
  engine::LogCapture log;
  slot->AddStacks(10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "maxStack 초과"));
  EXPECT_EQ(slot->totalStacks, 99999990);
  EXPECT_EQ(slot->virtualStacks, 99999990);

  // Without clearing, the error of the refused addition would still be counted against the
  // accepted one.
  log.Clear();
  slot->AddStacks(9);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(slot->totalStacks, InventorySlot::maxStack);
  EXPECT_EQ(count->text, "99999999");
  EXPECT_EQ(windowCount->text, "99999999");

  // Far past the limit the sum would not fit a 32-bit count; still a plain refusal.
  slot->AddStacks(2147483647);
  // The plain sum would be 2247483646, above the largest signed 32-bit value, 2147483647. The
  // limit check therefore must not depend on a wrapped sum, which could look small or negative.
  EXPECT_EQ(slot->totalStacks, InventorySlot::maxStack);
}

TEST_F(StackFixture, ZeroAndNegativeAmountsAreRefusedWithTheirMessages) {
  Fill(5);
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // The rows share one slot, and a refusal has to leave both counts at 5, so each row starts from
  // the same state. A refused reservation must not switch the slot to its reserved view either,
  // which is why isVirtualStacks is checked for the payment rows and the reservation rows alike.
  const Case cases[] = {
      {"add 0", [this] { slot->AddStacks(0); }, "수량이 잘못 들어옴 0 or 음수"},
      {"add -3", [this] { slot->AddStacks(-3); }, "수량이 잘못 들어옴 0 or 음수"},
      {"pay 0", [this] { slot->SubStacks(0); }, "subQty 가 1이상 양수만 들어와야함"},
      {"pay 6 of 5", [this] { slot->SubStacks(6); }, "subQty 가 totalStacks 보다 작거나 같은 수여야 함"},
      {"reserve 0", [this] { slot->SubStacksVirtual(0); }, "subQty 가 1이상 양수만 들어와야함"},
      {"reserve 6 of 5", [this] { slot->SubStacksVirtual(6); }, "subQty 가 totalStacks 보다 작거나 같은 수여야 함"},
      {"penalty 0", [this] { slot->SubPenaltyStacks(0); }, "subQty 가 1이상 양수만 들어와야함"},
  };
  for (const Case& c : cases) {
    // A capture per row matters because several rows expect the same text: the message from "pay
    // 0" would otherwise also satisfy "reserve 0" and "penalty 0".
    engine::LogCapture log;
    c.call();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message)) << c.what;
    EXPECT_EQ(slot->totalStacks, 5) << c.what;
    EXPECT_EQ(slot->virtualStacks, 5) << c.what;
    EXPECT_FALSE(slot->isVirtualStacks) << c.what;
  }
}

TEST_F(StackFixture, PayingOrLosingEverythingDimsTheIcons) {
  Fill(12);
  EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
  // Paying the exact total is allowed. The dimmed alpha of 0.6 marks an empty stack on both the
  // slot and its window copy, and the next addition brings it back to 1.
  slot->SubStacks(12);
  EXPECT_EQ(slot->totalStacks, 0);
  EXPECT_EQ(count->text, "0");
  EXPECT_FLOAT_EQ(icon->color.a, 0.6f);
  EXPECT_FLOAT_EQ(windowIcon->color.a, 0.6f);
  EXPECT_EQ(windowCount->text, "0");

  slot->AddStacks(30);
  EXPECT_FLOAT_EQ(icon->color.a, 1.0f);
  // A penalty is cut off at what is there: 50 from 30 leaves 0, where SubStacks would refuse the
  // whole amount. Repeating it on the empty stack must not go below 0.
  slot->SubPenaltyStacks(50);
  EXPECT_EQ(slot->totalStacks, 0);
  EXPECT_FLOAT_EQ(icon->color.a, 0.6f);
  slot->SubPenaltyStacks(1);
  EXPECT_EQ(slot->totalStacks, 0);
}

TEST_F(StackFixture, ReservationsShowTheRemainderAndRiseWithADrop) {
  Fill(12);
  // A reservation lowers only virtualStacks, 12 - 5 = 7, and switches the slot's own text to that
  // number. The owned total stays at 12 until a payment or penalty.
  slot->SubStacksVirtual(5);
  EXPECT_TRUE(slot->isVirtualStacks);
  EXPECT_EQ(slot->totalStacks, 12);
  EXPECT_EQ(count->text, "7");
  EXPECT_EQ(windowCount->text, "12") << "the item window shows what the player owns";

  // A drop raises both counts by one, 12 to 13 and 7 to 8, so the gap between them stays at the 5
  // reserved units.
  slot->AddStacks(1);
  EXPECT_EQ(slot->totalStacks, 13);
  EXPECT_EQ(slot->virtualStacks, 8);
  EXPECT_EQ(count->text, "8");
  EXPECT_EQ(windowCount->text, "12") << "the reserved view leaves the item window alone";

  // Reserving all that is left dims the stack's icon, not the window's.
  slot->SubStacksVirtual(8);
  EXPECT_FLOAT_EQ(icon->color.a, 0.6f);
  EXPECT_FLOAT_EQ(windowIcon->color.a, 1.0f);

  // Ending the reservation sets the free count back to the owned 13 and refreshes both texts, so
  // the window catches up with the drop it had not shown.
  manager->InitInventorySlot();
  EXPECT_FALSE(slot->isVirtualStacks);
  EXPECT_EQ(slot->virtualStacks, 13);
  EXPECT_EQ(count->text, "13");
  EXPECT_EQ(windowCount->text, "13");
}

// A payment or a penalty while the mixer holds units keeps those units reserved, and the free
// count never rises above what is really left.
TEST_F(StackFixture, SubtractionsWhileReservedNeverLeaveMoreFreeThanIsReallyThere) {
  // The taken units come off the free count first, which stops at 0. With 10 held and 4 reserved,
  // 6 are free: paying 4 leaves 6 owned and 2 free. With 12 held and 10 reserved, 2 are free: a
  // penalty of 5 leaves 7 owned and 0 free.
  const struct {
    const char* what;
    int held, reserved;
    bool penalty;
    int taken, total, free;
  } cases[] = {
      {"payment with nothing reserved", 10, 0, false, 4, 6, 6},
      {"payment beside a reservation", 10, 4, false, 4, 6, 2},
      {"payment of the reserved units too", 10, 4, false, 10, 0, 0},
      {"penalty with nothing reserved", 12, 0, true, 5, 7, 7},
      {"penalty beside a reservation", 12, 10, true, 5, 7, 0},
      {"penalty beyond the stack", 30, 10, true, 50, 0, 0},
  };
  for (const auto& c : cases) {
    // Writing totalStacks directly skips the displays and the free count. InitVirtualStacks has to
    // follow it, or the reservation of the previous row would carry over into this one.
    slot->totalStacks = 0;
    slot->InitVirtualStacks();
    Fill(c.held);
    // SubStacksVirtual refuses 0 with an error, so rows without a reservation skip the call and
    // stay in the normal view.
    if (c.reserved > 0) slot->SubStacksVirtual(c.reserved);
    if (c.penalty) {
      slot->SubPenaltyStacks(c.taken);
    } else {
      slot->SubStacks(c.taken);
    }
    EXPECT_EQ(slot->totalStacks, c.total) << c.what;
    EXPECT_EQ(slot->virtualStacks, c.free) << c.what;
    EXPECT_LE(slot->virtualStacks, slot->totalStacks) << c.what;
    // Unlike an addition during a reservation, a subtraction does reach the item window, which
    // shows the owned total in every row.
    EXPECT_EQ(windowCount->text, std::to_string(c.total)) << c.what;
    EXPECT_EQ(count->text, std::to_string(c.reserved > 0 ? c.free : c.total)) << c.what;
  }
  manager->InitInventorySlot();
  EXPECT_EQ(slot->virtualStacks, slot->totalStacks);
}

TEST_F(StackFixture, TheManagerFindsItsContainersAndStartsWithAnEmptyMixer) {
  EXPECT_EQ(InventoryManager::instance, manager);
  EXPECT_EQ(manager->inventoryUI, slot->gameObject().Parent());
  // A mixMinQty of -1 means that no amount has been fixed yet. It cannot be confused with a real
  // amount, since a filled slot holds at least one unit.
  EXPECT_EQ(manager->mixMinQty, -1);
  EXPECT_EQ(manager->mixQtyMultiplier, InventoryManager::DEFAULT);
  EXPECT_TRUE(manager->firstSlotEmpty);

  manager->ToggleInventoryUI();
  EXPECT_FALSE(manager->inventoryUI->activeSelf());
  manager->ToggleInventoryUI();
  EXPECT_TRUE(manager->inventoryUI->activeSelf());
}

// ---- The material definitions -------------------------------------------------------------------

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
  // string, which json::parse then rejects by throwing.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The shipped item art, painted once for the whole suite.
const engine::RenderSystem& ItemArt() {
  // The static local runs the lambda on the first call only, so the art is painted once. The
  // render system is never deleted, which keeps its sprites valid for every test and out of static
  // destruction order.
  static engine::RenderSystem* render = [] {
    auto* r = new engine::RenderSystem;
    engine::ShapeArt::BuildFolder(*r, kAssets / "art/items");
    return r;
  }();
  return *render;
}

// The position in this list is the item index: the table test compares entry i with the sprite
// name of the item in slot i. A new material needs its picture at the matching place, not merely
// somewhere in the list.
const char* const kMaterialPictures[] = {
    "item_ruby",      "item_emerald",    "item_sapphire",     "item_crystal",    "item_power_stone",
    "item_skill_stone", "item_red_orb",  "item_green_orb",    "item_blue_orb",   "item_gem_fragment",
    "item_mana_stone", "item_skill_unlock", "item_seal_stone",
};

struct RarePicture {
  RareItemIndex index;
  const char* sprite;
};
// Rare items are not among the thirteen entries of the item table, so their pictures are looked up
// by name in the painted art instead of through an item's sprite.
const RarePicture kRarePictures[] = {
    {RareItemIndex::BeltOfStrength, "item_belt_of_strength"},
    {RareItemIndex::GlovesOfDexterity, "item_gloves_of_dexterity"},
    {RareItemIndex::BraceletOfIntelligence, "item_bracelet_of_intelligence"},
    {RareItemIndex::RingOfRegeneration, "item_ring_of_regeneration"},
    {RareItemIndex::RingOfWind, "item_ring_of_wind"},
    {RareItemIndex::EvasionCloak, "item_evasion_cloak"},
    {RareItemIndex::LuckyPendant, "item_lucky_pendant"},
    {RareItemIndex::LuckyCharm, "item_lucky_charm"},
    {RareItemIndex::HealthPotion, "item_health_potion"},
    {RareItemIndex::ManaPotion, "item_mana_potion"},
};

TEST(ItemTable, TheShippedTableGivesEveryStackTheDefinitionTheMixerNeeds) {
  // Passing the art lets the loader attach sprites and refuse unknown picture names, which this
  // test and the broken-definition test both rely on.
  const ItemTableLoader loader(kAssets, &ItemArt());
  ItemTableLoader::Table table;
  std::string error;
  ASSERT_TRUE(loader.Load(table, error)) << error;
  // The fixed indexes below are unchecked, so a table of another size has to end the test here.
  ASSERT_EQ(table.items.size(), 13u);
  for (int32_t index = 0; index < 13; ++index) {
    const BaseItem& item = *table.items[static_cast<size_t>(index)];
    EXPECT_EQ(item.SlotIdx(), index);
    ASSERT_TRUE(item.sprite) << item.itemName;
    EXPECT_EQ(item.sprite->name, kMaterialPictures[index]);
  }
  const GemType gems[] = {GemType::Ruby, GemType::Emerald, GemType::Sapphire};
  for (int index = 0; index < 3; ++index) {
    // The table holds its items through the base type. The cast gives null when the loader built
    // another class for the index, and the assertion stops the test before the pointer is used.
    const auto* gem = dynamic_cast<const GemItem*>(table.items[static_cast<size_t>(index)].get());
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->itemType, ItemType::Gem);
    EXPECT_EQ(gem->gemType, gems[index]);
  }
  // Crystal and skill stone share a class but not an itemType. That difference matters to the
  // mixer, where a crystal may fill a gem slot as well as the special one.
  const auto* crystal = dynamic_cast<const SpecialStoneItem*>(table.items[3].get());
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->itemType, ItemType::Crystal);
  const auto* skillStone = dynamic_cast<const SpecialStoneItem*>(table.items[5].get());
  ASSERT_NE(skillStone, nullptr);
  EXPECT_EQ(skillStone->specialStoneType, SpecialStoneType::SkillStone);
  EXPECT_EQ(skillStone->itemType, ItemType::SpecialStone);
  const auto* seal = dynamic_cast<const OtherItem*>(table.items[12].get());
  ASSERT_NE(seal, nullptr);
  EXPECT_EQ(seal->otherItemType, OtherItemType::SealStone);
  EXPECT_EQ(seal->itemType, ItemType::Other);
}

/// The share of a picture's texels that are mostly opaque.
double Coverage(const engine::Sprite& sprite) {
  int opaque = 0;
  // The sprite's frame is an area inside a texture, so texels are read from its own corner and
  // neighbours outside the frame do not count.
  const int left = static_cast<int>(sprite.rect.x), top = static_cast<int>(sprite.rect.y);
  const int width = static_cast<int>(sprite.rect.width), height = static_cast<int>(sprite.rect.height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t texel = sprite.texture->At(left + x, top + y);
      // Alpha is the top byte of the texel, and 128 of 255 is the first value past half.
      if ((texel >> 24) >= 128) ++opaque;
    }
  }
  // The cast avoids an integer division, which would give 0 for any picture not fully opaque. An
  // empty frame would divide 0.0 by 0 and give NaN, which also fails the coverage check.
  return static_cast<double>(opaque) / (width * height);
}

// A stack, a mixer slot or a pickup shows its item's picture, so every index needs one that is
// really drawn inside its frame.
TEST(ItemTable, EveryItemIndexHasAPicture) {
  std::vector<std::string> names(std::begin(kMaterialPictures), std::end(kMaterialPictures));
  for (const RarePicture& rare : kRarePictures) names.emplace_back(rare.sprite);
  for (const std::string& name : names) {
    const auto sprite = ItemArt().FindSprite(name);
    ASSERT_TRUE(sprite) << name;
    // More than a fifth of the frame must be opaque: a 64 by 64 picture has 4096 texels and needs
    // at least 820. This catches a sprite that is registered but blank or drawn mostly outside its
    // frame.
    EXPECT_GT(Coverage(*sprite), 0.2) << name;
  }
}

TEST(ItemTable, BrokenDefinitionsAreRefusedNamingTheEntry) {
  // The edits address records by their position in the file, so they count on the shipped records
  // standing in item index order, with Ruby at 0 and Seal Stone at 12.
  const json shipped = json::parse(ReadText(kAssets / ItemTableLoader::ITEMS_FILE));
  struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* expected;
  };
  // Messages name a record by its itemName. A record without one is named by its place counted
  // from 1, so erasing the name at position 7 is reported as item 8.
  const Case cases[] = {
      {"a ruby of the wrong gem type", [](json& d) { d["items"][0]["gemType"] = "Emerald"; },
       "item \"Ruby\": \"gemType\" is Emerald, Ruby is needed"},
      {"a crystal typed as a special stone", [](json& d) { d["items"][3]["itemType"] = "SpecialStone"; },
       "item \"Crystal\": \"itemType\" is SpecialStone, Crystal is needed"},
      {"an orb the mixer would take",
       [](json& d) { d["items"][6]["itemType"] = "Gem"; },
       "item \"Red Orb\": \"itemType\" is Gem, Other is needed"},
      {"a seal stone as a gem",
       [](json& d) {
         // The old kind field goes first, because a field that belongs to another definition is an
         // error of its own. What remains is a well-formed GemItem in the wrong stack.
         d["items"][12].erase("otherItemType");
         d["items"][12]["definition"] = "GemItem";
         d["items"][12]["gemType"] = "Ruby";
       },
       "item \"Seal Stone\": GemItem cannot be counted in the SealStone stack"},
      {"two records for one stack",
       [](json& d) {
         // The copy is renamed and appended, so the real Ruby has already taken index 0 and the
         // error names the later record as well as the holder.
         json second = d["items"][0];
         second["itemName"] = "Old Ruby";
         d["items"].push_back(second);
       },
       "item \"Old Ruby\": \"slotIndex\" 0 is taken by \"Ruby\""},
      {"a stack without a record", [](json& d) { d["items"].erase(11); }, "no item for index 11 (SkillUnlock)"},
      {"an index past the stacks", [](json& d) { d["items"][2]["slotIndex"] = 13; },
       "item \"Sapphire\": \"slotIndex\" must be an item index from 0 to 12"},
      {"a picture that is not drawn", [](json& d) { d["items"][9]["sprite"] = "item_nothing"; },
       "item \"Gem Fragment\": sprite \"item_nothing\" is not a registered picture"},
      {"a kind field of another definition", [](json& d) { d["items"][4]["gemType"] = "Ruby"; },
       "item \"Power Stone\": unknown field \"gemType\""},
      {"an unknown kind", [](json& d) { d["items"][10]["otherItemType"] = "Mana"; },
       "item \"Mana Stone\": \"otherItemType\" \"Mana\" is unknown"},
      {"a nameless record", [](json& d) { d["items"][7].erase("itemName"); }, "item 8: missing \"itemName\""},
  };
  const ItemTableLoader loader(kAssets, &ItemArt());
  for (const Case& c : cases) {
    // Each edit works on its own copy of the shipped document, so just one thing is broken at a
    // time and no edit leaks into the next row.
    json document = shipped;
    c.edit(document);
    ItemTableLoader::Table table;
    std::string error;
    EXPECT_FALSE(loader.LoadText(document.dump(), table, error)) << c.what;
    EXPECT_NE(error.find(loader.ItemsFileName()), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    // A refused document must leave the table empty, even when only the last record is bad, so a
    // caller never sees half a table.
    EXPECT_TRUE(table.items.empty()) << c.what;
  }
  std::string error;
  ItemTableLoader::Table table;
  // Text that is cut off has to come back as false with a message, not as an exception from the
  // JSON parser.
  EXPECT_FALSE(loader.LoadText("{\"items\": [", table, error));
  EXPECT_NE(error.find("not a JSON document"), std::string::npos) << error;
}

}  // namespace
