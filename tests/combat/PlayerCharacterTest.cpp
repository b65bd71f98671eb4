/*
 * Drives a real PlayerCharacter, stepped by a real engine, through weapon and armor changes,
 * attacks, incoming hits, timed buffs and the arrow rain skill. The shared fixture builds a fresh
 * scene for a test and wires the hero to its slots, status manager and animator. A test then
 * changes those objects, calls the hero, and reads the outcome back from animator bools, popup
 * texts, life, sprite colours and projectiles. Chance is fixed by scripting the engine's random
 * draws before the call that uses them, and time moves only when frames are stepped, so values
 * read straight after a call are those of that same moment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/scene/CombatPrefabs.hpp"
#include "combat/DamagePopup.hpp"
#include "combat/MeleeCollider.hpp"
#include "combat/ParabolaProjectile.hpp"
#include "combat/PlayerCharacter.hpp"
#include "combat/StraightProjectile.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "presentation/LocalizationManager.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/PlayerStatusManager.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillInfo.hpp"
#include "skills/SkillSlot.hpp"

namespace fs = std::filesystem;

namespace {

// SetBools walks this list, so its order is also the order of the names returned there. A state
// bool missing from the list would go unnoticed when left on.
const std::vector<std::string> kStateBools = {"Idle",   "Die",         "Run",        "Revive",
                                              "Attack", "AttackRange", "AttackMagic", "IntoThePortal"};

std::shared_ptr<const engine::Sprite> Picture(const std::string& name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

// The projectile object name is filled for the staff alone and must match the key under which
// SetUp registers the bolt template. The picture names derive from the look, so "bow" gives "bow"
// and "bow_shot", which the tests compare.
Weapon Record(WeaponType type, const std::string& look) {
  Weapon weapon;
  weapon.weaponType = type;
  weapon.sprite = Picture(look);
  weapon.projectileSprite = Picture(look + "_shot");
  weapon.projectileObject = type == WeaponType::Staff ? "StaffBolt1" : "";
  return weapon;
}

// The hero with its controller, clip sets, body and weapon pictures, aim points and slots; the
// game manager, localization and a status manager with 100 of 200 life.
struct HeroFixture : ::testing::Test {
  engine::LogCapture quiet;  // the rig draws no pictures and the settings have no folder here
  // Declared after the log capture and therefore destroyed before it, so whatever the engine logs
  // while shutting down is still captured.
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  GameManager* game = nullptr;
  LocalizationManager* localization = nullptr;
  PlayerStatusManager* status = nullptr;
  WeaponSlot* weapon = nullptr;
  ArmorSlot* armor = nullptr;
  PlayerCharacter* hero = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    // The scene's own builder is empty because SetUp fills the scene by hand. LoadScene is
    // followed by a stepped frame before the active scene is read.
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    engine::AnimationLibrary& library = engine.Animation().library;
    ASSERT_TRUE(library.LoadDirectory(fs::path(SEALKEEP_SOURCE_ASSETS) / "animation" / "hero"));
    // This counter is static and outlives a test, so it is reset to keep popups independent of the
    // tests that ran earlier.
    DamagePopup::xOrder = 0;
    {
      // The scope closes before the last Step of SetUp, so the first frame the hero lives through
      // finds the fields below already assigned.
      engine::Engine::BuildScope build(engine);
      game = &scene->CreateObject("GameManager").AddComponent<GameManager>();
      localization = &scene->CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
      weapon = &scene->CreateObject("WeaponSlot").AddComponent<WeaponSlot>(
          std::vector<Weapon>{Record(WeaponType::Sword, "sword")}, std::vector<Weapon>{Record(WeaponType::Bow, "bow")},
          std::vector<Weapon>{Record(WeaponType::Staff, "staff")});
      armor = &scene->CreateObject("ArmorSlot").AddComponent<ArmorSlot>();
      status = &scene->CreateObject("PlayerStatusManager").AddComponent<PlayerStatusManager>();
      status->maxLife = 200;
      status->CurrentLife = 100;

      engine::GameObject& root = scene->CreateObject("Player");
      root.tag = "Player";
      root.transform.localPosition = {-1, 1, 0};
      engine::GameObject& rig = scene->CreateObject("Rig", &root);
      scene->CreateObject("Shadow", &root);
      engine::GameObject& arm = scene->CreateObject("Arm", &rig);
      engine::GameObject& hand = scene->CreateObject("Hand", &arm);
      engine::GameObject& thrower = scene->CreateObject("Thrower", &root);
      // With the player at (-1, 1) the thrower stands at (-1, 1.5) in the world, the launch point
      // the shot test expects.
      thrower.transform.localPosition = {0, 0.5f, 0};
      engine::GameObject& target = scene->CreateObject("Target", &root);
      target.transform.localPosition = {3, 3.5f, 0};  // 45 degrees up from the thrower

      animator = &root.AddComponent<engine::Animator>(library.FindController("Hero"));
      hero = &root.AddComponent<PlayerCharacter>();
      hero->playerCharacterTransform = &root;
      hero->weapon = weapon;
      hero->armor = armor;
      hero->strengthAnimOverrideCon = library.FindClipSet("Hero_Plate");
      hero->dexterityAnimOverrideCon = library.FindClipSet("Hero_Leather");
      hero->intelligenceAnimOverrideCon = library.FindClipSet("Hero_Cloth");
      hero->damagePopupTemplate = BuildDamagePopup;
      hero->characterSpriteRenderer = &scene->CreateObject("Body", &rig).AddComponent<engine::SpriteRenderer>();
      hero->characterArmSpriteRenderer = &arm.AddComponent<engine::SpriteRenderer>();
      hero->weapon1Sr = &scene->CreateObject("Weapon", &hand).AddComponent<engine::SpriteRenderer>();
      hero->projectile1Sr = &scene->CreateObject("Arrow", &hand).AddComponent<engine::SpriteRenderer>();
      hero->throwerTransform = &thrower;
      hero->parabolaTargetTransform = &target;
      hero->straightTargetTransform = &target;
      hero->parabolaProjectileTemplate = BuildArrowProjectile;
      // The key equals the projectileObject that Record gives the staff.
      hero->projectileObjectTemplates["StaffBolt1"] = MagicBoltPrefab();
      hero->meleeCollider = &scene->Instantiate(BuildMeleeCollider, "MeleeCollider", &root);
      status->playerCharacter = hero;
    }
    engine.Step();
  }

  /// The bools of the eight states that are set.
  std::vector<std::string> SetBools() const {
    std::vector<std::string> set;
    for (const std::string& name : kStateBools) {
      if (animator->GetBool(name)) set.push_back(name);
    }
    return set;
  }

  // The slot is updated before ChangeWeapon so that the hero finds the new weapon in it. The
  // colour is taken from the weapon's number, which works because the two enums run in step: sword
  // is red, bow green, staff blue. The call also puts the hero into the attack state of that
  // weapon.
  void Equip(WeaponType type) {
    weapon->equippedWeaponType = type;
    weapon->equippedWeaponColorType = static_cast<ColorType>(ToInt(type));
    hero->ChangeWeapon(type);
  }

  // Fills the slot without calling ChangeArmor, so state and clips stay as they were and only the
  // damage sum is affected. As with weapons, the number gives the colour: plate counts as red and
  // leather as green.
  void Wear(ArmorType type, float defence) {
    armor->equippedArmorType = type;
    armor->equippedArmorColorType = static_cast<ColorType>(ToInt(type));
    armor->equippedArmorDefence = defence;
  }

  /// The text of the newest damage popup, or "" when none was shown.
  std::string LastPopup() const {
    // Searches from the back, where the newest roots stand. Destroyed objects can still be in the
    // list and are skipped, and a popup that is not a root would not be found.
    const auto& roots = scene->Roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
      if ((*it)->IsDestroyed()) continue;
      if (auto* popup = (*it)->GetComponent<DamagePopup>()) return popup->textMesh->text;
    }
    return "";
  }

  int PopupCount() const {
    int count = 0;
    for (const auto& root : scene->Roots()) count += !root->IsDestroyed() && root->GetComponent<DamagePopup>() != nullptr;
    return count;
  }

  /// Takes the hit with the dodge draw given.
  void Hit(ColorType color, float damage, float draw = 1) {
    // A draw at or below the dodge rate dodges, so the default draw of 1 lands the hit at any rate
    // below 1.
    engine.random.ScriptFloats({draw});
    hero->PlayerTakeDamage(color, damage);
  }

  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame. Without it a quotient of 14.9999
    // would be cut to 14 frames instead of 15.
    const auto frames = static_cast<long>(seconds / engine::Time::fixedDeltaTime + 0.5);
    for (long i = 0; i < frames; ++i) engine.Step();
  }
};

using Bools = std::vector<std::string>;

// Comparing with a list of one name checks two things at once: the wanted bool is set, and the
// bool of the previous state was cleared.
TEST_F(HeroFixture, AttackSetsOnlyTheLoopOfTheWeaponHeldAndShowsItsImages) {
  EXPECT_EQ(SetBools(), Bools{"Idle"}) << "the scene starts idle";
  Equip(WeaponType::Bow);
  EXPECT_EQ(SetBools(), Bools{"AttackRange"});
  EXPECT_EQ(hero->weapon1Sr->sprite->name, "bow");
  EXPECT_EQ(hero->projectile1Sr->sprite->name, "bow_shot");
  Equip(WeaponType::Staff);
  EXPECT_EQ(SetBools(), Bools{"AttackMagic"});
  EXPECT_EQ(hero->weapon1Sr->sprite->name, "staff");
  EXPECT_EQ(hero->projectile1Sr->sprite->name, "bow_shot") << "only the bow changes the arrows";
  Equip(WeaponType::Sword);
  EXPECT_EQ(SetBools(), Bools{"Attack"});
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Attack);

  hero->SetCharacterState(CharacterState::Run);
  EXPECT_EQ(SetBools(), Bools{"Run"});
  // A number outside the enum must fall back to Idle in both the animator and the stored state, so
  // that the two cannot drift apart.
  hero->SetCharacterState(static_cast<CharacterState>(42));
  EXPECT_EQ(SetBools(), Bools{"Idle"});
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Idle);
}

TEST_F(HeroFixture, TheDeadHeroIgnoresEveryRequestUntilTheLatchIsCleared) {
  hero->Die();
  hero->SetCharacterState(CharacterState::Run);
  // On a living hero this call ends in the attack state, so the death latch has to stop it as well
  // as the direct state request.
  hero->ChangeArmor(ArmorType::Leather);
  EXPECT_EQ(SetBools(), Bools{"Die"});
  EXPECT_EQ(hero->currentCharacterState, CharacterState::Die);

  hero->isDie = false;  // what the revival does first
  hero->SetCharacterState(CharacterState::Revive);
  EXPECT_EQ(SetBools(), Bools{"Revive"});
}

// The speed is (1 + bonus) x factor: a bonus of 0.2 under a buff of 1.5 gives 1.2 x 1.5 = 1.8. The
// bonus is set before the call, which hands the product to the animator too.
TEST_F(HeroFixture, AttackSpeedIsTheBoughtBonusTimesTheBuff) {
  struct Case {
    float bonus;
    bool buff;
    float factor;
    float expected;
  };
  // The cases share one hero. The third shows that the earlier 1.5 is gone once the buff is off,
  // and the fourth that a factor of 0 counts as no buff; multiplied in, it would stop the attack
  // animation.
  for (const Case c : {Case{0.2f, false, 0, 1.2f}, Case{0.2f, true, 1.5f, 1.8f}, Case{0.5f, false, 0, 1.5f},
                       Case{0.5f, true, 0, 1.5f}}) {
    game->gameData.AdditionalAttackSpeed = c.bonus;
    hero->SetAttackSpeedMultiplier(c.buff, c.factor);
    EXPECT_FLOAT_EQ(hero->CurrentAttackSpeedMultiplier(), c.expected) << c.bonus << " " << c.factor;
    EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeedMultiplier"), c.expected) << c.bonus << " " << c.factor;
  }
}

TEST_F(HeroFixture, AnArmorChangeSwapsTheClipsKeepsTheBuffedSpeedAndAttacks) {
  hero->SetAttackSpeedMultiplier(true, 1.5f);
  hero->ChangeArmor(ArmorType::Leather);
  EXPECT_EQ(animator->GetClipSet(), hero->dexterityAnimOverrideCon);
  // No speed is set again after the swap, so the animator must still hold the buffed value under
  // the new clips.
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeedMultiplier"), 1.5f);
  EXPECT_EQ(SetBools(), Bools{"Attack"});
  hero->ChangeArmor(ArmorType::Cloth);
  EXPECT_EQ(animator->GetClipSet(), hero->intelligenceAnimOverrideCon);
}

TEST_F(HeroFixture, ShotsLeaveTheThrowerTowardsTheirAimInTheWeaponsColour) {
  Equip(WeaponType::Bow);
  hero->AttackRange();
  ASSERT_EQ(engine.FindGameObjectsWithTag("Projectile").size(), 1u);
  engine::GameObject* arrow = engine.FindGameObjectsWithTag("Projectile").back();
  auto* shot = arrow->GetComponent<ParabolaProjectile>();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->colorType, ColorType::Green);
  EXPECT_FALSE(shot->isPenetrable);
  EXPECT_EQ(shot->spriteRenderer->sprite->name, "bow_shot");
  // No frame has run since the shot, so velocity and position are still the launch values,
  // untouched by gravity.
  const engine::Vector2 v = arrow->GetComponent<engine::Rigidbody2D>()->velocity;
  // The target is 3 to the right of the thrower and 3 above it, so the speed splits evenly: each
  // component is speed x cos 45°, that is speed / √2.
  const float diagonal = hero->parabolaProjectileSpeed / std::sqrt(2.0f);
  EXPECT_NEAR(v.x, diagonal, 1e-4);
  EXPECT_NEAR(v.y, diagonal, 1e-4);
  EXPECT_NEAR(arrow->Position().x, -1, 1e-5);
  EXPECT_NEAR(arrow->Position().y, 1.5f, 1e-5);

  Equip(WeaponType::Staff);
  hero->AttackMagic();
  // The arrow from before is still in flight, which makes two. The newest projectile is the last
  // in the list.
  ASSERT_EQ(engine.FindGameObjectsWithTag("Projectile").size(), 2u);
  engine::GameObject* bolt = engine.FindGameObjectsWithTag("Projectile").back();
  EXPECT_EQ(bolt->GetComponent<StraightProjectile>()->colorType, ColorType::Blue);
  EXPECT_NEAR(bolt->GetComponent<engine::Rigidbody2D>()->velocity.x, hero->straightProjectileSpeed / std::sqrt(2.0f),
              1e-4);

  Equip(WeaponType::Sword);
  hero->Attack();
  // The sword makes no projectile. Its blow shows on the collider under the player, which takes
  // the weapon's colour and grows to its armed size.
  auto* melee = hero->meleeCollider->GetComponent<MeleeCollider>();
  EXPECT_EQ(melee->colorType, ColorType::Red);
  EXPECT_EQ(hero->meleeCollider->transform.localScale, MeleeCollider::ARMED_SCALE);
}

// The result is told from the wearer's side: Win means the armor weakens the hit to 0.7, Lose that
// it takes 1.4. Red armor beats green, green beats blue and blue beats red, while equal colours
// leave the damage as it is. White and black stand outside this circle with 0.7 and 1.2.
TEST_F(HeroFixture, IncomingColoursAreWeighedAgainstTheArmor) {
  struct Case {
    ColorType enemy;
    ColorType armor;
    float factor;
    RPSResult result;
  };
  for (const Case c : {Case{ColorType::White, ColorType::Blue, 0.7f, RPSResult::Win},
                       Case{ColorType::Black, ColorType::Red, 1.2f, RPSResult::Lose},
                       Case{ColorType::Green, ColorType::Green, 1.0f, RPSResult::Draw},
                       Case{ColorType::Green, ColorType::Red, 0.7f, RPSResult::Win},
                       Case{ColorType::Blue, ColorType::Green, 0.7f, RPSResult::Win},
                       Case{ColorType::Red, ColorType::Blue, 0.7f, RPSResult::Win},
                       Case{ColorType::Blue, ColorType::Red, 1.4f, RPSResult::Lose},
                       Case{ColorType::Red, ColorType::Green, 1.4f, RPSResult::Lose},
                       Case{ColorType::Green, ColorType::Blue, 1.4f, RPSResult::Lose}}) {
    RPSResult result = RPSResult::Draw;
    EXPECT_FLOAT_EQ(PlayerCharacter::IncomingColorFactor(c.enemy, c.armor, result), c.factor)
        << ToInt(c.enemy) << " on " << ToInt(c.armor);
    EXPECT_EQ(result, c.result) << ToInt(c.enemy) << " on " << ToInt(c.armor);
  }
}

// The loss is damage x colour factor x 100 / (100 + defence) / defence buff, rounded at the end.
// The shield case gives 100 x 1 x 100/150 / 2 = 33.3, so 33; blue on plate gives 50 x 1.4 x 0.8 =
// 56. An exact half goes to the even neighbour: 10.5 becomes 10, but 13.5 becomes 14.
TEST_F(HeroFixture, DamageTakenIsWeighedReducedAndRoundedHalfToEven) {
  struct Case {
    const char* what;
    ColorType enemy;
    float damage;
    ArmorType wearing;
    float defence;
    float defenceBuff;
    int lost;
  };
  for (const Case c : {
           Case{"white", ColorType::White, 10, ArmorType::Cloth, 0, 1, 7},
           Case{"black", ColorType::Black, 10, ArmorType::Plate, 0, 1, 12},
           Case{"2.5 goes down", ColorType::Red, 2.5f, ArmorType::Plate, 0, 1, 2},
           Case{"3.5 goes up", ColorType::Red, 3.5f, ArmorType::Plate, 0, 1, 4},
           Case{"shield on armor", ColorType::Green, 100, ArmorType::Leather, 50, 2, 33},
           Case{"shield without defence", ColorType::Green, 100, ArmorType::Leather, 0, 2, 50},
           Case{"blue on plate", ColorType::Blue, 50, ArmorType::Plate, 25, 1, 56},
           // Decimal halves that single precision puts a hair below or above the half.
           Case{"0.7 x 5 = 3.5", ColorType::White, 5, ArmorType::Plate, 0, 1, 4},
           Case{"0.7 x 15 = 10.5", ColorType::White, 15, ArmorType::Plate, 0, 1, 10},
           Case{"1.2 x 7.5 = 9", ColorType::Black, 7.5f, ArmorType::Plate, 0, 1, 9},
           Case{"1.2 x 11.25 = 13.5", ColorType::Black, 11.25f, ArmorType::Plate, 0, 1, 14},
           Case{"1.4 x 2.5 = 3.5", ColorType::Blue, 2.5f, ArmorType::Plate, 0, 1, 4},
           Case{"0.8 x 1.4 x 7.5 = 8.4", ColorType::Blue, 7.5f, ArmorType::Plate, 25, 1, 8},
           Case{"1.4 x 0.5 x 15 = 10.5", ColorType::Blue, 15, ArmorType::Plate, 100, 1, 10},
       }) {
    // Life is refilled for every case. The largest loss is 56, so the hero survives and the death
    // latch cannot swallow a later hit.
    status->CurrentLife = 100;
    Wear(c.wearing, c.defence);
    hero->DefenceUpBuffMultiplier = c.defenceBuff;
    Hit(c.enemy, c.damage);
    EXPECT_EQ(status->CurrentLife, 100.0f - static_cast<float>(c.lost)) << c.what;
    EXPECT_EQ(LastPopup(), std::to_string(c.lost)) << c.what;
  }
}

// Converting a float beyond the int range is undefined in C++, and a wrapped negative loss would
// add life. The amount has to stop at the largest int, 2147483647, which the popup then shows,
// while life stops at 0.
TEST_F(HeroFixture, AHitBeyondTheIntRangeKillsInsteadOfWrappingIntoAHeal) {
  Wear(ArmorType::Plate, 0);
  for (const float damage : {3e9f, 1e30f, std::numeric_limits<float>::infinity()}) {
    status->CurrentLife = 100;
    // The previous round killed the hero, and a dead hero ignores hits, so the latch must be
    // opened before the next one.
    hero->isDie = false;
    Hit(ColorType::Red, damage);
    EXPECT_EQ(status->CurrentLife, 0) << damage;
    EXPECT_TRUE(hero->isDie) << damage;
    EXPECT_EQ(LastPopup(), std::to_string(std::numeric_limits<int>::max())) << damage;
  }
}

TEST_F(HeroFixture, ASurvivedHitFlashesRedAndFadesBackToNormal) {
  Wear(ArmorType::Plate, 25);
  Hit(ColorType::Blue, 50);
  // Blue on red armor with 25 defence: 50 x 1.4 x 0.8 = 56 lost of 100.
  EXPECT_EQ(status->CurrentLife, 44);
  Run(0.05);
  for (engine::SpriteRenderer* r : {hero->characterSpriteRenderer, hero->characterArmSpriteRenderer, hero->weapon1Sr}) {
    EXPECT_EQ(r->color.r, 1);
    EXPECT_LT(r->color.g, 0.9f);
    EXPECT_LT(r->color.a, 0.9f);
  }
  // After 0.35 seconds in all the flash is over. The comparison is exact, so the fade must end on
  // plain white and not merely near it.
  Run(0.3);
  for (engine::SpriteRenderer* r : {hero->characterSpriteRenderer, hero->characterArmSpriteRenderer, hero->weapon1Sr}) {
    EXPECT_EQ(r->color, engine::Color::White());
  }
}

TEST_F(HeroFixture, GodModeShowsZeroAndStillFlashes) {
  // God mode differs from a dodge: the hit still lands, with a loss of 0, so it shows a number and
  // flashes.
  hero->isGodMode = true;
  Hit(ColorType::Black, 1000);
  EXPECT_EQ(status->CurrentLife, 100);
  EXPECT_EQ(LastPopup(), "0");
  Run(0.05);
  EXPECT_LT(hero->characterSpriteRenderer->color.g, 0.9f);
}

TEST_F(HeroFixture, AKillingHitShowsItsNumberKillsAndDoesNotFlash) {
  status->CurrentLife = 10;
  Hit(ColorType::Red, 30);
  // Life stops at 0, but the popup shows the full 30 of the hit and not the 10 that were left.
  EXPECT_EQ(status->CurrentLife, 0);
  EXPECT_EQ(LastPopup(), "30");
  EXPECT_TRUE(hero->isDie);
  EXPECT_EQ(SetBools(), Bools{"Die"});
  Run(0.05);
  EXPECT_EQ(hero->characterSpriteRenderer->color, engine::Color::White());

  // Popups are counted here because a second one would also read "30", which the text alone could
  // not tell apart.
  const int popups = PopupCount();
  Hit(ColorType::Red, 30);
  EXPECT_EQ(PopupCount(), popups) << "a hit on the dead shows nothing";
}

TEST_F(HeroFixture, ADodgeAtTheRateItselfShowsTheWordInTheLanguageAndCostsNothing) {
  // The three draws surround the rate: 0.34 equals it and dodges, 0.2 lies below it and dodges,
  // 0.35 lies above it and costs the full 30.
  game->gameData.DodgeRate = 0.34f;
  Hit(ColorType::Red, 30, 0.34f);
  EXPECT_EQ(LastPopup(), "Dodge");
  localization->selectedLanguage = Language::Korean;
  Hit(ColorType::Red, 30, 0.2f);
  EXPECT_EQ(LastPopup(), "회피");
  EXPECT_EQ(status->CurrentLife, 100);
  Run(0.05);
  EXPECT_EQ(hero->characterSpriteRenderer->color, engine::Color::White()) << "a dodge does not flash";

  Hit(ColorType::Red, 30, 0.35f);
  EXPECT_EQ(status->CurrentLife, 70);
}

}  // namespace

// Each buff holds its factor for its time of game time, a pause included, and then writes the
// neutral value back even when something else changed it meanwhile.
TEST_F(HeroFixture, TimedBuffsHoldTheirFactorForTheirGameTimeThenGoNeutral) {
  // The chance is recomputed from dexterity and noted before any buff starts, as the value to
  // return to.
  status->Dexterity = 10;
  status->DexterityChange();
  const float critical = status->CurrentCriticalChance;
  // A coroutine runs up to its first wait as soon as it is started, so the factors can be checked
  // without stepping a frame.
  hero->StartCoroutine(hero->SpeedUpBuff(10, 1.5f));
  hero->StartCoroutine(hero->DefenceUpBuff(10, 2));
  hero->StartCoroutine(hero->DamageUpBuff(10, 1.5f));
  hero->StartCoroutine(hero->CriticalUpBuff(10, 1.5f));
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeedMultiplier"), 1.5f);
  EXPECT_EQ(hero->DefenceUpBuffMultiplier, 2);
  EXPECT_EQ(hero->DamageUpBuffMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, critical * 1.5f);

  // The pause lasts 20 seconds, twice the length of the buffs, so buffs counting real time would
  // have run out in it.
  game->PauseGame();
  Run(20);
  game->ResumeGame();
  // An outside write in the middle of the buff. Ending by division would leave 3 / 2 = 1.5,
  // whereas writing the neutral value leaves 1.
  hero->DefenceUpBuffMultiplier = 3;
  // 9.9 and then 0.2 seconds enclose the end at 10 seconds from both sides.
  Run(9.9);
  EXPECT_FLOAT_EQ(hero->CurrentAttackSpeedMultiplier(), 1.5f) << "the pause froze the buffs";
  Run(0.2);
  EXPECT_FLOAT_EQ(animator->GetFloat("AttackSpeedMultiplier"), 1);
  EXPECT_EQ(hero->DefenceUpBuffMultiplier, 1);
  EXPECT_EQ(hero->DamageUpBuffMultiplier, 1);
  EXPECT_FLOAT_EQ(status->CurrentCriticalChance, critical);
}

// The buff multiplies the chance, and 100 x 1.5 = 150 must be held at the cap of 100.
TEST_F(HeroFixture, CriticalUpAtTheCapStaysAtTheCap) {
  status->Dexterity = 100000;
  status->DexterityChange();
  ASSERT_EQ(status->CurrentCriticalChance, 100);
  hero->StartCoroutine(hero->CriticalUpBuff(1, 1.5f));
  EXPECT_EQ(status->CurrentCriticalChance, 100);
}

// The volley arrow carries plain dexterity damage; the thirty that fall carry the skill damage read
// a third of a second later times the Dex synergy as it stands when each arrow is made, and the
// late ones still come after the skill has ended.
TEST_F(HeroFixture, ArrowRainFallsWithTheSkillDamageTimesTheDexMultiplierOfItsMoment) {
  SkillInfo rain;
  rain.skillKey = ToInt(SkillId::ArrowRain);
  rain.skillType = SkillType::Dex;
  rain.skillBaseDamage = 40;
  rain.skillDamagePerLevel = 10;
  SkillSlot* entry = nullptr;
  {
    engine::Engine::BuildScope build(engine);
    engine::GameObject& list = scene->CreateObject("SkillSlot812");
    list.tag = "SkillSlot";
    entry = &list.AddComponent<SkillSlot>();
    entry->skillKey = rain.skillKey;
    entry->skillInfo = &rain;
    entry->skillLevel = 1;
    hero->projectile1Transform = &scene->CreateObject("Launch", &hero->gameObject());
    engine::GameObject& top = scene->CreateObject("Top");
    top.transform.localPosition = {1, 5, 0};
    hero->topTargetTransform = &top;
  }
  engine.Step();
  Equip(WeaponType::Bow);
  // The multiplier of 2 set next must not touch the volley arrow, which is expected to carry
  // exactly this 7.
  status->DexDmg = 7;
  hero->DexSkillDamageMultiplier = 2;
  // Half the arrows fall at once, the other half a second later.
  engine.random.ScriptFloats({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  // Reads the damages afresh at every call, in the order in which the arrows were made, so the
  // lists below check order as well as values.
  const auto arrows = [&] {
    std::vector<float> damages;
    for (engine::GameObject* shot : engine.FindGameObjectsWithTag("Projectile")) {
      // The hero's own loop shoots too once the skill has ended.
      if (shot->name == "SkillArrow") damages.push_back(shot->GetComponent<ParabolaProjectile>()->damage);
    }
    return damages;
  };
  hero->Skill812ArrowRain();
  EXPECT_EQ(arrows(), std::vector<float>{7}) << "the volley arrow";
  // Raised after the skill was used but before the damage is read, so the rain counts with 60 and
  // not with the 50 of level 1.
  entry->skillLevel = 2;  // bought before the rain: 40 + 2 x 10
  Run(0.4);
  // By now the fifteen arrows without delay exist with 60 x 2 = 120. Those still to come must take
  // the new factor, 60 x 3 = 180.
  hero->DexSkillDamageMultiplier = 3;
  Run(0.65);
  EXPECT_EQ(hero->skillId, SkillId::None) << "ended a second after the volley";
  // The volley arrow plus the fifteen early ones; the first entry is then set back to the volley's
  // 7.
  std::vector<float> expected(16, 120);
  expected.front() = 7;
  EXPECT_EQ(arrows(), expected);
  Run(0.4);
  // Resizing fills just the fifteen new places with 180. The older entries keep 120, since an
  // arrow's damage is fixed when it is made.
  expected.resize(31, 180);
  EXPECT_EQ(arrows(), expected);

  // A pause holds the falling arrows back but not the skill's end, which runs on real time.
  engine.random.ScriptFloats({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                              0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
  hero->Skill812ArrowRain();
  game->PauseGame();
  Run(3);
  EXPECT_FALSE(hero->nowSkillUsing) << "ended during the pause";
  EXPECT_EQ(arrows().size(), 32u) << "only the volley arrow while paused";
  game->ResumeGame();
  // The 31 earlier arrows, the new volley arrow and thirty falling ones make 62. Half a second of
  // delay fits into 0.6 because the third of a second before it already ran out during the pause.
  Run(0.6);
  EXPECT_EQ(arrows().size(), 62u);
}
