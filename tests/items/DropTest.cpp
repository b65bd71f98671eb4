// What a dying enemy throws, and how its pickups are credited.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/DropItemPrefab.hpp"
#include "enemies/DropItem.hpp"
#include "enemies/Enemy.hpp"
#include "gameflow/DungeonManager.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "items/InventorySlot.hpp"
#include "items/RareItemSlot.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

// Item indices 0 to 12 are the stacks and the rare items start at 13, so this is also the border
// between the two kinds of pickup.
constexpr int kStackCount = 13;
const RareItemIndex kRareItems[] = {
    RareItemIndex::BeltOfStrength, RareItemIndex::GlovesOfDexterity, RareItemIndex::BraceletOfIntelligence,
    RareItemIndex::RingOfRegeneration, RareItemIndex::RingOfWind, RareItemIndex::EvasionCloak,
    RareItemIndex::LuckyPendant, RareItemIndex::LuckyCharm, RareItemIndex::HealthPotion,
    RareItemIndex::ManaPotion};

// The managers, every item stack under "InventoryUI", every rare item under "RareItemUI", and a
// level whose number and colour each test sets. Enemies are made disabled so that they only drop.
struct DropFixture : ::testing::Test {
  engine::Engine engine;
  GameManager* game = nullptr;
  DungeonManager* dungeon = nullptr;
  InventoryManager* inventory = nullptr;
  std::vector<InventorySlot*> stacks;
  std::vector<RareItemSlot*> rareSlots;
  // The dungeon manager keeps a raw pointer to this member, so a later SetLevel also changes what
  // existing enemies see through the manager.
  DungeonLevelData level;
  // Counts the inventory's pickupCredited events, which shows a double credit even where a stack's
  // total would hide it.
  int credited = 0;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    {
      engine::Engine::BuildScope build(engine);
      game = &Object("GameManager").AddComponent<GameManager>();
      dungeon = &Object("DungeonManager").AddComponent<DungeonManager>();
      engine::GameObject& bag = Object("Inventory");
      bag.tag = "InventoryUI";
      for (int index = 0; index < kStackCount; ++index) {
        stacks.push_back(&Object("Stack", &bag).AddComponent<InventorySlot>());
        // The slot's index equals its place in the vector, which is what lets Stack look it up by
        // ItemIndex.
        stacks.back()->slotIndex = index;
      }
      engine::GameObject& shelf = Object("RareItems");
      shelf.tag = "RareItemUI";
      for (RareItemIndex index : kRareItems) {
        // Each slot gets a record of its own, so a test can lower one item's maximum without
        // touching the others.
        auto record = std::make_shared<RareItem>();
        record->rareItemIdx = ToInt(index);
        record->maxStacks = 100;
        rareSlots.push_back(&Object("RareItem", &shelf).AddComponent<RareItemSlot>());
        rareSlots.back()->rareItem = record;
        rareSlots.back()->rareItemSlotIdx = ToInt(index);
      }
      // Added after the tagged parents and their slots, so they are already in place whenever it
      // looks for them.
      inventory = &Object("InventoryManager").AddComponent<InventoryManager>();
    }
    engine.Step();
    inventory->pickupCredited.Subscribe([this] { ++credited; });
    SetLevel(1, ColorType::Red);
  }
  void TearDown() override { InventoryManager::instance = nullptr; }

  engine::GameObject& Object(const char* name, engine::GameObject* parent = nullptr) {
    return engine.scenes.ActiveScene()->CreateObject(name, parent);
  }

  // The level number lives in two places, the level data and the manager, and both must agree. The
  // pointer is set last so that the test's own data stands whatever DungeonLevel does.
  void SetLevel(int n, ColorType colour) {
    level.level = n;
    level.levelColorType = colour;
    dungeon->DungeonLevel(n);
    dungeon->currentDungeonLevelData = &level;
  }

  // The enemy is its own throw point, so pickups start at (2, 1.5) unless the test moves it first.
  // The throw test's expected velocities are worked out from that position.
  Enemy& MakeEnemy(EnemyType type, bool special = false, EnemySize size = EnemySize::Small) {
    engine::GameObject& object = Object("Enemy");
    object.transform.localPosition = {2, 1.5f, 0};
    auto& enemy = object.AddComponent<Enemy>();
    enemy.enabled(false);
    enemy.enemyType = type;
    enemy.isSpecialBoss = special;
    enemy.enemySize = size;
    enemy.itemThrowPoint = &object;
    enemy.dropItemTemplate = DropItemPrefab(engine);
    return enemy;
  }

  // Looks at root objects only, and keeps their order, which tests rely on as the order of
  // throwing. Destroyed objects are skipped because they can stay among the roots until the engine
  // steps.
  std::vector<DropItem*> Pickups() const {
    std::vector<DropItem*> out;
    for (const auto& root : engine.scenes.ActiveScene()->Roots()) {
      if (root->IsDestroyed()) continue;
      if (auto* pickup = root->GetComponent<DropItem>()) out.push_back(pickup);
    }
    return out;
  }

  // Valid for currency items only; a rare item's index would run past the 13 stacks.
  int Stack(ItemIndex index) const { return stacks[static_cast<size_t>(ToInt(index))]->totalStacks; }
  // The sum over the stacks checks a credit without knowing which items the random draws chose.
  int StackTotal() const {
    int total = 0;
    for (const InventorySlot* slot : stacks) total += slot->totalStacks;
    return total;
  }
  // Throws when nothing matches, so a wrong index ends the test with a message and not with a null
  // dereference.
  RareItemSlot& Rare(RareItemIndex index) {
    for (RareItemSlot* slot : rareSlots) {
      if (slot->rareItemSlotIdx == ToInt(index)) return *slot;
    }
    throw std::logic_error("no such rare item");
  }
};

// The base is 1.01 plus 0.01 per rebirth, held at 1.06, raised to the level. Four rebirths at
// level 10 give 1.05^10, about 1.63; five, six and twenty all give 1.06^10, about 1.79.
TEST(DropGrowth, TheRebirthsRaiseTheBaseUpTo106PerLevel) {
  EXPECT_FLOAT_EQ(Enemy::DropGrowth(1, 0), 1.01f);
  EXPECT_NEAR(Enemy::DropGrowth(10, 4), std::pow(1.05, 10), 1e-5);
  for (int rebirths : {5, 6, 20}) EXPECT_NEAR(Enemy::DropGrowth(10, rebirths), std::pow(1.06, 10), 1e-5) << rebirths;
}

// Five units per quantity in pickups of 100, 10 and 1, and a boss's seal stones on top; all of
// them reach the stacks after a second.
TEST_F(DropFixture, CurrencyQuantityDecidesThePickupsAndTheCredit) {
  struct Case {
    const char* name;
    EnemyType type;
    bool special;
    int level, rebirths;
    float itemBonus;
    int qty, large, medium, small, sealStones;
  };
  // Treasure with four rebirths: quantity 53 is 265 units, thrown as 2 x 100, 6 x 10 and 5 x 1.
  // With five it is 64, so 320 units, 3 x 100 and 2 x 10 with no small ones. Nine rebirths change
  // nothing because the growth base is capped. At level 15 the half in 2.5 goes to the even
  // neighbour; rounding it up would give four seal stones.
  const Case cases[] = {
      {"normal, level 1", EnemyType::Normal, false, 1, 0, 0, 3, 0, 1, 5, 0},
      {"normal with the item bonus", EnemyType::Normal, false, 1, 0, 0.5f, 5, 0, 2, 5, 0},
      {"boss, level 10", EnemyType::Boss, false, 10, 0, 0, 7, 0, 3, 5, 3},
      {"special boss, level 10", EnemyType::Boss, true, 10, 0, 0, 13, 0, 6, 5, 3},
      {"boss, level 15 (2.5 seal stones round to 2, plus one)", EnemyType::Boss, false, 15, 0, 0, 7, 0, 3, 5, 3},
      {"treasure, four rebirths", EnemyType::Treasure, false, 20, 4, 0, 53, 2, 6, 5, 0},
      {"treasure, five rebirths", EnemyType::Treasure, false, 20, 5, 0, 64, 3, 2, 0, 0},
      {"treasure, nine rebirths", EnemyType::Treasure, false, 20, 9, 0, 64, 3, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(c.level, ColorType::Red);
    game->gameData.RebirthCount = c.rebirths;
    game->gameData.AdditionalItemDropRate = c.itemBonus;
    // The cases share one inventory and the stacks keep growing, so each case measures the
    // difference from here.
    const int before = StackTotal();
    const int sealBefore = Stack(ItemIndex::SealStone);
    Enemy& enemy = MakeEnemy(c.type, c.special);
    EXPECT_EQ(enemy.SelectCurrencyItemDropQty(), c.qty);

    enemy.DropCurrencyItem();
    int large = 0, medium = 0, small = 0;
    for (const DropItem* pickup : Pickups()) {
      if (pickup->itemSize == ItemSize::Large) ++large;
      if (pickup->itemSize == ItemSize::Medium) ++medium;
      if (pickup->itemSize == ItemSize::Small) ++small;
    }
    EXPECT_EQ(large, c.large);
    EXPECT_EQ(medium, c.medium);
    // The boss's seal stones are thrown as small pickups and so add to that count.
    EXPECT_EQ(small, c.small + c.sealStones);

    engine.Destroy(&enemy.gameObject());  // the pickups do not depend on it
    // Just past the one-second delay. The pickups must also be gone before the next case, or its
    // counts would include them.
    engine.RunFor(1.1);
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(StackTotal() - before, 5 * c.qty + c.sealStones);
    // At least, not exactly: the currency draws are not scripted here and can pick seal stones
    // too.
    EXPECT_GE(Stack(ItemIndex::SealStone) - sealBefore, c.sealStones);
  }
}

// One pickup's index per case, from the scripted draws in the order they are made.
TEST_F(DropFixture, CurrencyIndexFollowsTheColoursAndTheDraws) {
  using C = ColorType;
  using I = ItemIndex;
  struct Case {
    const char* name;
    EnemyType type;
    C enemy, level;
    std::vector<int> draws;
    I expected;
  };
  // For coloured, white and black enemies the first draw settles the colour and later ones the
  // item. The direction differs: a red enemy keeps its colour on 1 and takes the level's on 20,
  // and a white one takes the level's on 8, yet a black one takes it on 1 and stays black on 8.
  // Bosses and treasures ignore their own colour and go through stages, where a 20 passes on to
  // the next: {20, 20, 3, 1} misses the gem and the seal stone, then the orb, and ends on the
  // power stone.
  const Case cases[] = {
      {"red enemy keeps its colour, orb", EnemyType::Normal, C::Red, C::Blue, {1, 3}, I::RedOrb},
      {"red enemy keeps its colour, gem", EnemyType::Normal, C::Red, C::Blue, {1, 2}, I::Ruby},
      {"red enemy takes the level colour", EnemyType::Normal, C::Red, C::Blue, {20, 1}, I::Sapphire},
      {"white enemy stays white", EnemyType::AttackTwoType, C::White, C::Green, {1, 3}, I::GemFragment},
      {"white enemy takes the level colour", EnemyType::Normal, C::White, C::Green, {8, 1}, I::Emerald},
      {"black enemy takes the level colour", EnemyType::Normal, C::Black, C::White, {1, 1}, I::Crystal},
      {"black enemy stays black, seal stone", EnemyType::Normal, C::Black, C::Red, {8, 20}, I::SealStone},
      {"black enemy stays black, power stone", EnemyType::Normal, C::Black, C::Red, {8, 1, 2}, I::PowerStone},
      {"black enemy stays black, skill stone", EnemyType::Normal, C::Black, C::Red, {8, 1, 1}, I::SkillStone},
      {"boss: the level's gem", EnemyType::Boss, C::Red, C::Green, {1}, I::Emerald},
      {"boss on a black level: crystal", EnemyType::Boss, C::Red, C::Black, {5}, I::Crystal},
      {"boss: seal stone", EnemyType::Boss, C::Red, C::Green, {20, 1}, I::SealStone},
      {"boss: the level's orb", EnemyType::Treasure, C::Red, C::Blue, {20, 20, 1}, I::BlueOrb},
      {"boss: mana stone", EnemyType::Boss, C::Red, C::Blue, {20, 20, 3, 3}, I::ManaStone},
      {"boss: power stone", EnemyType::Boss, C::Red, C::Blue, {20, 20, 3, 1}, I::PowerStone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLevel(3, c.level);
    Enemy& enemy = MakeEnemy(c.type);
    enemy.enemyColorType = c.enemy;
    // Draws a case did not use up would otherwise be taken first by the next one.
    engine.random.ClearScript();
    for (int draw : c.draws) engine.random.ScriptInts({draw});
    EXPECT_EQ(enemy.SelectDropItemIdx(), ToInt(c.expected));
  }
}

TEST_F(DropFixture, RareDropChanceGrowsWithTheRareBonus) {
  struct Case {
    const char* name;
    EnemyType type;
    float rareBonus;
    float roll;
    bool drops;
  };
  // The chance is the base times one plus the bonus: 2 % x 3 is 6 %, and 40 % x 3 is 120 %, which
  // even a roll of 1.0 cannot miss. The two-attack enemy drops nothing even on a roll of 0. The
  // other rolls sit just either side of their limit.
  const Case cases[] = {
      {"normal at 2 %", EnemyType::Normal, 0, 0.019f, true},
      {"normal above 2 %", EnemyType::Normal, 0, 0.021f, false},
      {"normal with bonus 2 at 6 %", EnemyType::Normal, 2, 0.059f, true},
      {"normal with bonus 2 above 6 %", EnemyType::Normal, 2, 0.061f, false},
      {"boss at 40 %", EnemyType::Boss, 0, 0.39f, true},
      {"boss above 40 %", EnemyType::Boss, 0, 0.41f, false},
      {"boss with bonus 2 always", EnemyType::Boss, 2, 1.0f, true},
      {"two-attack enemy never", EnemyType::AttackTwoType, 2, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game->gameData.AdditionalRareItemDropRate = c.rareBonus;
    Enemy& enemy = MakeEnemy(c.type);
    engine.random.ClearScript();
    // Only the chance roll is scripted. Which items follow and where they are aimed is left open,
    // so the checks below must hold for any rare item.
    engine.random.ScriptFloats({c.roll});
    enemy.DropRareItem();
    const size_t thrown = Pickups().size();
    if (c.drops) {
      // The expected number comes from the enemy itself; this test is about whether it drops, not
      // how much.
      EXPECT_EQ(thrown, static_cast<size_t>(enemy.SelectRareItemDropQty()));
      EXPECT_GT(thrown, 0u);
    } else {
      EXPECT_EQ(thrown, 0u);
    }
    for (DropItem* pickup : Pickups()) {
      EXPECT_GE(pickup->itemIdx, 13);
      // Removed before the delay runs out, so nothing is credited, and the step below clears them
      // for the next case.
      engine.Destroy(&pickup->gameObject());
    }
    engine.Step();
  }
}

TEST_F(DropFixture, TreasureAlwaysAddsAnAttributeItem) {
  SetLevel(1, ColorType::Red);
  Enemy& enemy = MakeEnemy(EnemyType::Treasure);
  ASSERT_EQ(enemy.SelectRareItemDropQty(), 2);  // 2 x 1.01
  // Two rare pickups of the first tier (bracelet, belt), then the extra draw 2: the gloves. Each
  // throw draws its aim point after its index.
  engine.random.ScriptFloats({0.1f, 0, 0, 0.1f, 0, 0});
  // The integers fall into {1, 1} for the bracelet, {1, 3} for the belt and a single 2 for the
  // extra item. The floats are two groups of three: a tier roll, then the two aim coordinates. A
  // draw added or moved in the drop code shifts everything after it.
  engine.random.ScriptInts({1, 1, 1, 3, 2});
  enemy.DropRareItem();
  std::vector<int32_t> indices;
  for (const DropItem* pickup : Pickups()) indices.push_back(pickup->itemIdx);
  EXPECT_EQ(indices, (std::vector<int32_t>{ToInt(RareItemIndex::BraceletOfIntelligence),
                                           ToInt(RareItemIndex::BeltOfStrength),
                                           ToInt(RareItemIndex::GlovesOfDexterity)}));
}

TEST_F(DropFixture, RareIndexByTierAndCaps) {
  using R = RareItemIndex;
  // Single bits, so one number can hold several caps; All is 1 + 2 + 4 + 8 + 16.
  enum Caps { None = 0, ManaRegen = 1, AttackSpeed = 2, Dodge = 4, RareDrop = 8, ItemDrop = 16, All = 31 };
  struct Case {
    const char* name;
    int caps;
    float tierRoll;
    std::vector<int> draws;  // a, then the tier's own draws
    R expected;
  };
  // Rolls up to 0.55 here land in the first tier, 0.6 to 0.9 in the middle one and 0.95 in the
  // last. A capped item is handled differently by tier: the first draws again, so {1, 4, 2}
  // rejects the ring and takes the gloves, while the other two give their remaining item. The last
  // tier then needs no second draw, which is why those rows have one number. With everything
  // capped, the upper tiers fall back to the ring, although its own cap is reached too.
  const Case cases[] = {
      {"first tier: bracelet", None, 0.3f, {1, 1}, R::BraceletOfIntelligence},
      {"first tier: belt", None, 0.55f, {1, 3}, R::BeltOfStrength},
      {"first tier: ring", None, 0.3f, {1, 4}, R::RingOfRegeneration},
      {"first tier: ring at its cap draws again", ManaRegen, 0.3f, {1, 4, 2}, R::GlovesOfDexterity},
      {"middle tier: wind", None, 0.6f, {1}, R::RingOfWind},
      {"middle tier: cloak", None, 0.9f, {3}, R::EvasionCloak},
      {"middle tier: cloak at its cap gives wind", Dodge, 0.6f, {2}, R::RingOfWind},
      {"middle tier: wind at its cap gives the cloak", AttackSpeed, 0.6f, {1}, R::EvasionCloak},
      {"last tier: pendant", None, 0.95f, {1, 1}, R::LuckyPendant},
      {"last tier: charm", None, 0.95f, {1, 2}, R::LuckyCharm},
      {"last tier: charm at its cap gives the pendant", ItemDrop, 0.95f, {1}, R::LuckyPendant},
      {"last tier: pendant at its cap gives the charm", RareDrop, 0.95f, {1}, R::LuckyCharm},
      {"all caps, middle tier", All, 0.6f, {1}, R::RingOfRegeneration},
      {"all caps, middle tier, other draw", All, 0.8f, {3}, R::RingOfRegeneration},
      {"all caps, last tier", All, 0.95f, {2}, R::RingOfRegeneration},
  };
  Enemy& enemy = MakeEnemy(EnemyType::Normal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData& data = game->gameData;
    // Each stat is set to its maximum or to zero in every case, so no cap carries over from the
    // one before. Being equal to the maximum already counts as capped.
    data.AdditionalManaRegen = (c.caps & ManaRegen) != 0 ? data.MaxAdditionalManaRegen : 0;
    data.AdditionalAttackSpeed = (c.caps & AttackSpeed) != 0 ? data.MaxAdditionalAttackSpeed : 0;
    data.DodgeRate = (c.caps & Dodge) != 0 ? data.MaxDodgeRate : 0;
    data.AdditionalRareItemDropRate = (c.caps & RareDrop) != 0 ? data.MaxAdditionalRareItemDropRate : 0;
    data.AdditionalItemDropRate = (c.caps & ItemDrop) != 0 ? data.MaxAdditionalItemDropRate : 0;
    engine.random.ClearScript();
    engine.random.ScriptFloats({c.tierRoll});
    for (int draw : c.draws) engine.random.ScriptInts({draw});
    EXPECT_EQ(enemy.SelectDropRareItemIdx(), ToInt(c.expected));
  }
}

TEST_F(DropFixture, ARarePickupCreditsTheRareItemOnlyOnceAfterItsDelay) {
  Enemy& enemy = MakeEnemy(EnemyType::Boss, false, EnemySize::Big);
  enemy.CreateDropItem(ToInt(RareItemIndex::BeltOfStrength), ToInt(ItemSize::Small));
  engine.RunFor(1.4);
  EXPECT_EQ(Rare(RareItemIndex::BeltOfStrength).currentStacks, 0);
  EXPECT_EQ(credited, 0);
  engine.RunFor(0.2);  // a big enemy's pickups wait 1.5 seconds
  EXPECT_EQ(Rare(RareItemIndex::BeltOfStrength).currentStacks, 1);
  EXPECT_EQ(credited, 1);
  EXPECT_EQ(StackTotal(), 0);
  EXPECT_TRUE(Pickups().empty());
  // Runs well past the delay to show that a credited pickup does not pay a second time.
  engine.RunFor(3);
  EXPECT_EQ(Rare(RareItemIndex::BeltOfStrength).currentStacks, 1);
  EXPECT_EQ(credited, 1);
}

TEST_F(DropFixture, ACurrencyPickupCreditsItsStackOnceAfterASecond) {
  Enemy& enemy = MakeEnemy(EnemyType::Normal);
  enemy.CreateDropItem(ToInt(ItemIndex::Sapphire), ToInt(ItemSize::Large));
  engine.RunFor(0.9);
  EXPECT_EQ(Stack(ItemIndex::Sapphire), 0);
  engine.RunFor(0.2);
  // A large pickup is worth 100 units but raises the credited event once, not once per unit.
  EXPECT_EQ(Stack(ItemIndex::Sapphire), 100);
  engine.RunFor(3);
  EXPECT_EQ(Stack(ItemIndex::Sapphire), 100);
  EXPECT_EQ(StackTotal(), 100);
  EXPECT_EQ(credited, 1);
}

TEST_F(DropFixture, ARareItemAtItsMaximumAbsorbsThePickup) {
  // The slot sees its record as const, but SetUp created it as a plain RareItem, so writing
  // through the cast is well defined. The maximum must be lowered before AddStacks, so that adding
  // two reaches it and sets isMax.
  std::const_pointer_cast<RareItem>(Rare(RareItemIndex::LuckyCharm).rareItem)->maxStacks = 2;
  Rare(RareItemIndex::LuckyCharm).AddStacks(2);
  ASSERT_TRUE(Rare(RareItemIndex::LuckyCharm).isMax);
  MakeEnemy(EnemyType::Normal).CreateDropItem(ToInt(RareItemIndex::LuckyCharm), ToInt(ItemSize::Small));
  engine.RunFor(1.1);
  // The pickup is used up without raising the count to 3 and without making the item buyable
  // again.
  EXPECT_EQ(Rare(RareItemIndex::LuckyCharm).currentStacks, 2);
  EXPECT_FALSE(Rare(RareItemIndex::LuckyCharm).canBuy);
}

// The aim point lies one unit above the throw point; the sign flips before every throw.
TEST_F(DropFixture, ThrowsAlternateTheirSideAndRiseTowardsTheAimPoint) {
  Enemy& enemy = MakeEnemy(EnemyType::Normal);
  // Each throw takes two draws, x then y, added to the aim point. The x draw is added before the
  // sign is applied, so the second throw aims at (2 + 0.2) x 1.
  engine.random.ScriptFloats({0.0f, 0.0f, 0.2f, 0.1f});
  enemy.CreateDropItem(ToInt(ItemIndex::Ruby), ToInt(ItemSize::Small));
  enemy.CreateDropItem(ToInt(ItemIndex::Ruby), ToInt(ItemSize::Small));
  // No step has run since the throws, so the velocities are still the launch values, before
  // gravity acts.
  const std::vector<DropItem*> pickups = Pickups();
  ASSERT_EQ(pickups.size(), 2u);
  // From (2, 1.5): first to the far left (2 x -1 - 2), then to the right (2.2 - 2); a second's
  // flight with the lift term of 4.
  const engine::Vector2 first = pickups[0]->gameObject().GetComponent<engine::Rigidbody2D>()->velocity;
  const engine::Vector2 second = pickups[1]->gameObject().GetComponent<engine::Rigidbody2D>()->velocity;
  EXPECT_NEAR(first.x, -4.0f, 1e-4f);
  // The rise of 1 to the aim point plus the lift of 4; the second throw adds its y draw of 0.1 and
  // gets 5.1.
  EXPECT_NEAR(first.y, 5.0f, 1e-4f);
  EXPECT_NEAR(second.x, 0.2f, 1e-4f);
  EXPECT_NEAR(second.y, 5.1f, 1e-4f);
  EXPECT_EQ(pickups[0]->gameObject().Position().x, 2.0f);
}

TEST_F(DropFixture, PickupsShowTheirItemAndTheirSize) {
  // The art has to be loaded before the pickups are made, since the sprites are checked without a
  // further step.
  engine::ShapeArt::BuildFolder(engine.Render(), std::filesystem::path(SEALKEEP_SOURCE_ASSETS) / "art/items");
  Enemy& enemy = MakeEnemy(EnemyType::Normal);
  struct Case {
    int index, size;
    float scale;
    const char* sprite;
  };
  // Size sets a currency pickup's scale to 0.5, 1 or 1.5, but a rare item thrown as small is shown
  // at 1.
  const Case cases[] = {
      {ToInt(ItemIndex::Ruby), ToInt(ItemSize::Small), 0.5f, "item_ruby"},
      {ToInt(ItemIndex::SealStone), ToInt(ItemSize::Medium), 1.0f, "item_seal_stone"},
      {ToInt(ItemIndex::RedOrb), ToInt(ItemSize::Large), 1.5f, "item_red_orb"},
      {ToInt(RareItemIndex::LuckyCharm), ToInt(ItemSize::Small), 1.0f, "item_lucky_charm"},
  };
  for (const Case& c : cases) enemy.CreateDropItem(c.index, c.size);
  const std::vector<DropItem*> pickups = Pickups();
  // The loop pairs pickups with cases by position, so a missing or extra one must stop the test
  // here.
  ASSERT_EQ(pickups.size(), std::size(cases));
  for (size_t i = 0; i < pickups.size(); ++i) {
    SCOPED_TRACE(cases[i].sprite);
    const auto* renderer = pickups[i]->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer->sprite);
    EXPECT_EQ(renderer->sprite->name, cases[i].sprite);
    EXPECT_FLOAT_EQ(pickups[i]->gameObject().transform.localScale.x, cases[i].scale);
  }
}

}  // namespace

namespace {

// A pickup falls through the enemy's solid body and the battle's walls and rests on its own floor.
TEST_F(DropFixture, PickupsLandOnTheirFloorOnly) {
  constexpr float floorY = 1.45f;
  BuildPickupGround(*engine.scenes.ActiveScene(), floorY);
  engine::GameObject& solid = Object("Solid");
  solid.transform.localPosition = {0, 1.8f, 0};
  // This body spans heights 1.7 to 1.9, between the throw point at 2 and the floor at 1.45. A
  // pickup caught by it would rest about 0.45 too high, far outside the tolerance of 0.05.
  solid.AddComponent<engine::BoxCollider2D>().size = {10, 0.2f};
  Enemy& enemy = MakeEnemy(EnemyType::Boss, false, EnemySize::Big);
  enemy.gameObject().transform.localPosition = {2, 2, 0};
  enemy.CreateDropItem(ToInt(ItemIndex::Ruby), ToInt(ItemSize::Medium));
  // Long enough to fall and settle, yet short of the 1.5 seconds after which a big enemy's pickup
  // is credited and gone. A small enemy's would already have vanished.
  engine.RunFor(1.4);
  const std::vector<DropItem*> pickups = Pickups();
  ASSERT_EQ(pickups.size(), 1u);
  // The position is the pickup's centre, so at rest it lies half its size above the floor; a
  // medium pickup has scale 1, so no factor is needed.
  EXPECT_NEAR(pickups[0]->gameObject().Position().y, floorY + kDropItemSize / 2, 0.05f);
}

}  // namespace
