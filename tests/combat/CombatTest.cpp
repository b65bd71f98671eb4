#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/scene/CombatPrefabs.hpp"
#include "combat/DamagePopup.hpp"
#include "combat/MeleeCollider.hpp"
#include "combat/ParabolaProjectile.hpp"
#include "combat/StraightProjectile.hpp"
#include "core/Enums.hpp"
#include "enemies/Enemy.hpp"
#include "platform/Engine.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/Contrast.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The defaulted comparison covers all three fields, so whole lists of hits can be compared at
// once. Damage is compared exactly, which works because the tests use small whole numbers.
struct Hit {
  std::string enemy;
  ColorType color;
  float damage;
  bool operator==(const Hit&) const = default;
};
using Hits = std::vector<Hit>;

// Stands on the field and writes down every hit it takes; it neither acts nor dies.
struct CountingEnemy : Enemy {
  // Points at the fixture's list. It must be set before the first hit, as EnemyTakeDamage uses it
  // unchecked.
  Hits* log = nullptr;
  // The empty overrides keep Enemy's own start-up from running on an object that has only a
  // collider.
  void Awake() override {}
  void Start() override {}
  void EnemyTakeDamage(ColorType color, float damage) override {
    log->push_back({gameObject().name, color, damage});
  }
};

struct CombatFixture : ::testing::Test {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  Hits hits;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    // A step is run after the load request and before the active scene is asked for.
    engine.Step();
    scene = engine.scenes.ActiveScene();
    DamagePopup::sortingOrder = 0;
    DamagePopup::xOrder = 0;
  }

  // An enemy's box trigger area, 0.6 wide, standing on y = 0.
  GameObject& AddEnemy(const std::string& name, float x) {
    GameObject& o = scene->CreateObject(name);
    o.tag = "Enemy";
    o.transform.localPosition = {x, 0, 0};
    auto& box = o.AddComponent<engine::BoxCollider2D>();
    // An enemy at x = 2 covers 1.7 to 2.3. The offset of half the height lifts the box to y 0 to
    // 1, so a shot launched level at 0.5 meets it halfway up.
    box.size = {0.6f, 1};
    box.offset = {0, 0.5f};
    box.isTrigger = true;
    o.AddComponent<CountingEnemy>().log = &hits;
    return o;
  }

  GameObject& AddBox(const std::string& name, const std::string& tag, Vector2 at, Vector2 size) {
    GameObject& o = scene->CreateObject(name);
    o.tag = tag;
    o.transform.localPosition = {at.x, at.y, 0};
    o.AddComponent<engine::BoxCollider2D>().size = size;
    return o;
  }

  // At 20 units tall, the wall cannot be missed by a level shot passing above or below it.
  GameObject& AddWall(float x) { return AddBox("wall", "Wall", {x, 0}, {0.2f, 20}); }

  // Position and velocity are set before any step, so the shot does not spend a frame at the
  // template's own place. The prefab needs a Rigidbody2D on its root. InitProjectile is left to
  // the caller, and a test that only follows the flight does without it.
  GameObject& Launch(const engine::Prefab& prefab, Vector2 velocity, float gravityScale) {
    GameObject& o = scene->Instantiate(prefab, "shot");
    o.transform.localPosition = {0, 0.5f, 0};
    auto* body = o.GetComponent<engine::Rigidbody2D>();
    body->velocity = velocity;
    body->gravityScale = gravityScale;
    return o;
  }

  std::vector<std::string> HitNames() const {
    std::vector<std::string> names;
    for (const Hit& h : hits) names.push_back(h.enemy);
    return names;
  }
};

using Names = std::vector<std::string>;

// The hero swings: the volume widens, hits one enemy, and folds away until the next swing.
TEST_F(CombatFixture, MeleeArmingHitsOneEnemyOnlyEvenWhenSeveralOverlap) {
  GameObject& volume = scene->Instantiate(BuildMeleeCollider, "meleeCollider");
  AddBox("pickup", "Untagged", {1, 0.5f}, {0.5f, 0.5f});  // older than the enemies: heard first
  // The boxes cover 1.7 to 2.3 and 2.0 to 2.6, so they overlap and the swing can reach both at the
  // same time.
  AddEnemy("front", 2);
  AddEnemy("behind", 2.3f);
  auto& melee = *volume.GetComponent<MeleeCollider>();
  engine.RunFor(0.2);
  EXPECT_TRUE(hits.empty()) << "a volume that was never armed touches nothing";

  melee.InitMeleeCollider(ColorType::Red, 42);
  EXPECT_EQ(volume.transform.localScale, (Vector3{35, 1, 1}));
  // The pickup is met too, but it is not an enemy and must not use up the swing. The first enemy
  // hit does, which folds the volume to zero and switches its collider off before "behind" is
  // counted.
  engine.RunFor(0.2);
  EXPECT_EQ(hits, (Hits{{"front", ColorType::Red, 42}}));
  EXPECT_EQ(volume.transform.localScale, (Vector3{0, 0, 0}));
  EXPECT_FALSE(melee.boxCollider2D->enabled());

  // Arming again has to widen the volume and switch the collider back on. The list was not
  // emptied, so a size of 2 means exactly one new hit.
  melee.InitMeleeCollider(ColorType::Blue, 7);
  engine.RunFor(0.2);
  EXPECT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits.back(), (Hit{"front", ColorType::Blue, 7}));
}

TEST_F(CombatFixture, ArrowsHitOnceOrPierceUntilTheWall) {
  struct Case {
    const char* name;
    bool piercing;
    std::vector<float> enemies;
    Names hit;
  };
  const std::vector<Case> cases = {
      {"plain arrow stops in the first enemy", false, {1.5f, 3}, {"e0"}},
      {"plain arrow into two overlapping enemies", false, {1.5f, 1.7f}, {"e0"}},
      {"piercing arrow passes every enemy", true, {1.5f, 1.7f, 3}, {"e0", "e1", "e2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hits.clear();
    std::vector<GameObject*> placed{&AddWall(5)};
    for (size_t i = 0; i < c.enemies.size(); ++i) placed.push_back(&AddEnemy("e" + std::to_string(i), c.enemies[i]));
    GameObject& arrow = Launch(BuildArrowProjectile, {6, 0}, 0);
    arrow.GetComponent<ParabolaProjectile>()->InitProjectile(ColorType::Green, 9, c.piercing);
    // The projectile may be destroyed during the run, so from here on the test asks the weak
    // reference instead of touching the arrow.
    engine::WeakRef<GameObject> alive(&arrow);

    engine.RunFor(0.45);  // past the first enemy, short of the wall
    // At speed 6 the arrow has covered at most 2.7 units. A plain one is gone after the enemy at
    // 1.5, while a piercing one is still on its way to the wall at 5.
    EXPECT_EQ(static_cast<bool>(alive), c.piercing);
    engine.RunFor(1);
    EXPECT_FALSE(alive) << "the wall ends every arrow";
    EXPECT_EQ(HitNames(), c.hit);
    for (const Hit& h : hits) EXPECT_EQ(h.color, ColorType::Green);
    for (const Hit& h : hits) EXPECT_EQ(h.damage, 9);
    // Targets left standing would be in the way of the next case. The step afterwards lets the
    // removal happen before new ones are placed.
    for (GameObject* o : placed) engine.Destroy(o);
    engine.Step();
  }
}

TEST_F(CombatFixture, BoltAndSwordBeamPassEveryEnemyOnTheirLine) {
  // The list needs a single element type, so the plain build function is wrapped in a Prefab to
  // match the other entry. The first two enemies cover 1.2 to 1.8 and 1.3 to 1.9, so the shot is
  // inside both at once and must still hit each one just once.
  for (const engine::Prefab& prefab : {MagicBoltPrefab(), engine::Prefab(BuildSwordBeamProjectile)}) {
    hits.clear();
    std::vector<GameObject*> placed{&AddWall(5), &AddEnemy("e0", 1.5f), &AddEnemy("e1", 1.6f), &AddEnemy("e2", 3)};
    GameObject& bolt = Launch(prefab, {6, 0}, 0);
    EXPECT_EQ(bolt.tag, "Projectile");
    bolt.GetComponent<StraightProjectile>()->InitProjectile(ColorType::Blue, 3);
    engine::WeakRef<GameObject> alive(&bolt);
    engine.RunFor(1.5);
    EXPECT_FALSE(alive);
    EXPECT_EQ(HitNames(), (Names{"e0", "e1", "e2"}));
    for (GameObject* o : placed) engine.Destroy(o);
    engine.Step();
  }
}

// Thrown at 45 degrees, an arrow comes back to its launch height v^2 / g away, nose down at -45.
TEST_F(CombatFixture, ArrowFollowsItsArcNoseFirstAndLandsWhereTheThrowSays) {
  // Multiplying by the root of one half gives about 3.54 on each axis, which is speed 5 at 45
  // degrees.
  const float speed = 5;
  const float g = -engine.Physics().Gravity().y;
  GameObject& arrow = Launch(BuildArrowProjectile, {speed * std::sqrt(0.5f), speed * std::sqrt(0.5f)}, 1);
  auto& body = *arrow.GetComponent<engine::Rigidbody2D>();
  const float launchY = arrow.Position().y;
  // The arrow starts exactly at launch height, so without this flag the loop would end before its
  // first step. With gravity at 9.81 the peak is about 0.64 above the launch, enough to pass the
  // 0.5 mark.
  bool rose = false;
  for (int frame = 0; frame < 120 && !(rose && arrow.Position().y <= launchY); ++frame) {
    engine.Step();
    rose = rose || arrow.Position().y > launchY + 0.5f;
    const float along = std::atan2(body.velocity.y, body.velocity.x) * 180 / std::numbers::pi_v<float>;
    ASSERT_NEAR(arrow.Rotation(), along, 0.5f) << "frame " << frame;
  }
  // For gravity of 9.81 this is 25 / 9.81, about 2.55. The loop ends on the first frame at or
  // below launch height, and the tolerance takes up that overshoot.
  EXPECT_NEAR(arrow.Position().x, speed * speed / g, 0.1f);
  EXPECT_NEAR(arrow.Rotation(), -45, 3);
}

// Hits on one spot step sideways in fives and stack upwards while the earlier numbers are still
// near their start, so no two overlap; each draws over the earlier ones.
TEST_F(CombatFixture, PopupsStepSidewaysStackClearOfRecentOnesAndDrawOverEarlierOnes) {
  const std::vector<float> expected = {-0.2f, -0.1f, 0, 0.1f, 0.2f, -0.2f, -0.1f};
  std::vector<GameObject*> popups;
  for (size_t i = 0; i < expected.size(); ++i) {
    GameObject& popup = scene->Instantiate(BuildDamagePopup, "popup");
    // The spot is set before Setup, because Setup shifts the popup from wherever it stands.
    popup.transform.localPosition = {1, 2, 0};
    auto& p = *popup.GetComponent<DamagePopup>();
    p.Setup("10", ColorType::Red, i == 3, RPSResult::Draw);
    EXPECT_NEAR(popup.Position().x, 1 + expected[i], 1e-5f) << "popup " << i;
    EXPECT_GE(popup.Position().y, 2) << "popup " << i;
    // The shared counter goes up by one per popup, from 1 for the first to 7 for the last.
    EXPECT_EQ(p.textMesh->sortingOrder, static_cast<int>(i) + 1);
    popups.push_back(&popup);
  }
  for (size_t i = 0; i < popups.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const engine::Vector3 a = popups[i]->Position(), b = popups[j]->Position();
      // One direction is enough. Popups 0 and 5 share the offset -0.2, so they can only be kept
      // apart by height. No frame has run since they were placed, so these are their starting
      // positions, and the 0.001 allows for rounding.
      const bool apart = std::abs(a.x - b.x) >= DamagePopup::STACK_REACH || std::abs(a.y - b.y) >= DamagePopup::STACK_STEP - 1e-3f;
      EXPECT_TRUE(apart) << "popups " << j << " and " << i << " at " << b.y << " and " << a.y;
    }
  }
  EXPECT_EQ(DamagePopup::sortingOrder, 7);

  // Once the earlier ones have risen and faded, a new hit starts at the spot again.
  for (GameObject* popup : popups) engine.Destroy(popup);
  engine.RunFor(0.1);
  GameObject& later = scene->Instantiate(BuildDamagePopup, "popup");
  later.transform.localPosition = {1, 2, 0};
  later.GetComponent<DamagePopup>()->Setup("10", ColorType::Red, false, RPSResult::Draw);
  EXPECT_EQ(later.Position().y, 2);
}

TEST_F(CombatFixture, PopupSizeFollowsCriticalAndColourResult) {
  struct Case {
    bool critical;
    RPSResult result;
    float after;  // font size once the 0.5 s tween is over
  };
  // The size starts at 8, or 12 for a critical hit, and is multiplied by 0.8 for Win, 1.4 for Lose
  // and 1 for Draw: a critical Lose ends at 12 * 1.4 = 16.8.
  const std::vector<Case> cases = {
      {false, RPSResult::Draw, 8}, {true, RPSResult::Draw, 12}, {false, RPSResult::Win, 6.4f},
      {true, RPSResult::Win, 9.6f}, {false, RPSResult::Lose, 11.2f}, {true, RPSResult::Lose, 16.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "critical " << c.critical << ", result " << static_cast<int>(c.result));
    GameObject& popup = scene->Instantiate(BuildDamagePopup, "popup");
    auto& p = *popup.GetComponent<DamagePopup>();
    p.Setup("123", ColorType::Green, c.critical, true, c.result);
    EXPECT_EQ(p.textMesh->text, "123");
    EXPECT_EQ(p.textMesh->fontSize, c.critical ? 12 : 8);
    engine.RunFor(0.25);
    if (c.result != RPSResult::Draw) {
      EXPECT_NE(p.textMesh->fontSize, c.critical ? 12 : 8) << "tweening";
    }
    // Together with the 0.25 s above this makes 0.55 s, just past the end of the tween.
    engine.RunFor(0.3);
    EXPECT_NEAR(p.textMesh->fontSize, c.after, 1e-4f);
    engine.Destroy(&popup);
  }
}

TEST_F(CombatFixture, PopupTextColourByHitColour) {
  // The last row uses a value outside the colours listed before it and expects the same text
  // colour as White.
  const std::vector<std::pair<ColorType, engine::Color>> cases = {
      {ColorType::Red, engine::Color::FromBytes(0xff, 0x5a, 0x52)},
      {ColorType::Green, engine::Color::FromBytes(0x46, 0xdc, 0x82)},
      {ColorType::Blue, engine::Color::FromBytes(0x45, 0xbc, 0xff)},
      {ColorType::White, engine::Color::FromBytes(0xf5, 0xf5, 0xf5)},
      {ColorType::Black, engine::Color::FromBytes(0x13, 0x13, 0x13)},
      {static_cast<ColorType>(9), engine::Color::FromBytes(0xf5, 0xf5, 0xf5)},
  };
  for (const auto& [color, shown] : cases) {
    SCOPED_TRACE(static_cast<int>(color));
    GameObject& popup = scene->Instantiate(BuildDamagePopup, "popup");
    auto& p = *popup.GetComponent<DamagePopup>();
    p.Setup("5", color, false, RPSResult::Draw);
    EXPECT_EQ(p.textMesh->color, shown);
    EXPECT_EQ(p.textColor, shown);
    // Its band stands out from the digits whatever the wall behind.
    EXPECT_GT(p.textMesh->outlineWidth, 0);
    // 4.5 is the WCAG minimum for normal text. By that measure the White and Black digits are
    // about 17 to 1 apart, less than 4.5 * 4.5, so no single outline colour could pass for both.
    EXPECT_GE(engine::Contrast::Ratio(shown, p.textMesh->outlineColor), 4.5f);
  }
}

TEST_F(CombatFixture, CriticalPopupFlashesTowardsItsColour) {
  GameObject& popup = scene->Instantiate(BuildDamagePopup, "popup");
  auto& p = *popup.GetComponent<DamagePopup>();
  const engine::Color start = p.textMesh->color;
  p.Setup("99", ColorType::Blue, true, RPSResult::Draw);
  EXPECT_EQ(p.textMesh->color, start) << "a critical number starts from the template's colour";
  std::vector<float> blue;
  for (int frame = 0; frame < 24; ++frame) {
    engine.Step();
    // The samples are of the red channel, whatever the list is called. The target colour has red
    // 0x45, about 0.27, so the flash shows as a fall towards that value.
    blue.push_back(p.textMesh->color.r);
  }
  const auto [low, high] = std::minmax_element(blue.begin(), blue.end());
  EXPECT_NEAR(*low, p.textColor.r, 0.02f);
  EXPECT_NEAR(*high, start.r, 0.1f) << "it comes back: yoyo";
}

// Rises ever slower, swells by a quarter until half time and shrinks back, then fades in a third
// of a second and is gone.
TEST_F(CombatFixture, PopupRisesSwellsFadesAndGoes) {
  GameObject& popup = scene->Instantiate(BuildDamagePopup, "popup");
  popup.transform.localPosition = {0.2f, 1, 0};
  auto& p = *popup.GetComponent<DamagePopup>();
  p.Setup("7", ColorType::White, false, RPSResult::Draw);
  engine::WeakRef<GameObject> alive(&popup);

  engine.RunFor(0.5);
  const float riseFirstHalf = popup.Position().y - 1;
  EXPECT_NEAR(popup.transform.localScale.x, 1.25f, 0.01f);
  // The rise nears 0.8 ever more slowly: 0.8 * (1 - e^-0.5) is about 0.315 after half a second.
  // The same curve reaches about 0.506 after a full second, leaving only 0.191 for the second
  // half.
  EXPECT_NEAR(riseFirstHalf, 0.8f * (1 - std::exp(-0.5f)), 0.01f);
  engine.RunFor(0.5);
  EXPECT_LT(popup.Position().y - 1 - riseFirstHalf, riseFirstHalf);
  EXPECT_NEAR(popup.transform.localScale.x, 1, 0.02f);
  EXPECT_NEAR(p.textMesh->color.a, 1, 0.06f);

  engine.RunFor(0.2);
  // The fade starts after one second and takes 3 off the alpha per second, so 0.2 s leaves 1 - 0.6
  // = 0.4. It would reach zero at about 1.33 s, which is why the popup is still there at 1.3 s and
  // gone at 1.4 s.
  EXPECT_NEAR(p.textMesh->color.a, 0.4f, 0.06f);
  engine.RunFor(0.1);
  EXPECT_TRUE(alive);
  engine.RunFor(0.1);
  EXPECT_FALSE(alive);
}

TEST_F(CombatFixture, ProjectileTemplatesShowTheirPicturesOnceTheArtIsLoaded) {
  // The art has to be loaded before the templates are built, and the other tests here run without
  // it.
  engine::ShapeArt::BuildFolder(engine.Render(), std::string(SEALKEEP_SOURCE_ASSETS) + "/art/combat");
  const std::vector<std::pair<const char*, engine::Prefab>> templates = {
      {"projectile_arrow", BuildArrowProjectile},
      {"projectile_magic_bolt", MagicBoltPrefab()},
      {"projectile_sword_beam", BuildSwordBeamProjectile},
  };
  for (const auto& [sprite, prefab] : templates) {
    SCOPED_TRACE(sprite);
    GameObject& shot = scene->Instantiate(prefab, "shot");
    EXPECT_EQ(shot.tag, "Projectile");
    const auto* renderer = shot.GetComponentInChildren<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sprite, engine.Render().FindSprite(sprite));
    // The comparison above would also hold if both sides were null, so this check is what proves
    // that a picture was found.
    EXPECT_NE(renderer->sprite, nullptr);
  }
  // No template above uses the charged arrow's picture, so only its presence in the art folder is
  // checked.
  EXPECT_NE(engine.Render().FindSprite("projectile_arrow_charged"), nullptr);
}

}  // namespace
