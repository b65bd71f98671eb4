// The dungeon's and the enemies' pictures and animations, as the level flow and the enemies use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"

using namespace engine;

namespace {

const char* const kColours[] = {"red", "green", "blue", "white", "black"};

struct Template {
  const char* key;         // file and sprite prefix
  const char* controller;  // animator controller
  int attacks;             // 0 for the treasure, 2 where the enemy chooses between two attacks
};
const Template kTemplates[] = {
    {"slime", "Enemy_Slime", 1},   {"bat", "Enemy_Bat", 1},       {"skeleton", "Enemy_Skeleton", 1},
    {"goblin", "Enemy_Goblin", 1}, {"orc", "Enemy_Orc", 2},       {"golem", "Enemy_Golem", 2},
    {"dragon", "Enemy_Dragon", 2}, {"lich", "Enemy_Lich", 2},     {"mimic", "Enemy_Mimic", 0},
};

std::string Background(int block) {
  return (block < 10 ? "bg_0" : "bg_") + std::to_string(block);
}

int Channel(uint32_t texel, int c) { return int((texel >> (8 * c)) & 0xff); }

/// Mean difference per channel between column `a` of one texture and column `b` of another.
double ColumnDifference(const Texture& t, int a, const Texture& u, int b) {
  double sum = 0;
  for (int y = 0; y < t.height; ++y) {
    for (int c = 0; c < 3; ++c) sum += std::abs(Channel(t.At(a, y), c) - Channel(u.At(b, y), c));
  }
  return sum / (3.0 * t.height);
}

/// One engine with every dungeon and enemy document painted and every enemy animation read:
/// painting is the slow part, so the suite shares it.
struct DungeonArt : ::testing::Test {
  static Engine* engine;

  static void SetUpTestSuite() {
    engine = new Engine;
    ShapeArt::BuildFolder(engine->Render(), SEALKEEP_SOURCE_ASSETS "/art/dungeon");
    ShapeArt::BuildFolder(engine->Render(), SEALKEEP_SOURCE_ASSETS "/art/enemies");
    engine->Animation().library.LoadDirectory(SEALKEEP_SOURCE_ASSETS "/animation/enemies");
    engine->scenes.Register("test", [](Scene&) {});
    engine->scenes.LoadScene("test");
    engine->Step();
  }
  static void TearDownTestSuite() {
    delete engine;
    engine = nullptr;
  }

  RenderSystem& render = engine->Render();
  AnimationLibrary& library = engine->Animation().library;
};
Engine* DungeonArt::engine = nullptr;

/// Calls the enemy's handlers the way the enemy does: an attack's hit frame clears its bool.
struct EnemyStandIn : Component {
  std::vector<std::string> heard;
  Animator* animator = nullptr;

  void Listen() {
    for (const char* f : {"Attack1", "Attack2", "Damage", "EnemyDeathAnimationComplete"}) {
      OnAnimationEvent(f, [this](const AnimationEvent& e) {
        heard.push_back(e.function);
        if (e.function == "Attack1" || e.function == "Attack2") animator->SetBool(e.function + "Bool", false);
      });
    }
  }
  long Count(const std::string& f) const { return std::count(heard.begin(), heard.end(), f); }
};

}  // namespace

TEST_F(DungeonArt, EveryPictureTheDungeonAndTheEnemiesNameIsRegistered) {
  std::vector<std::string> names = {"horizon_line", "lifebar_back", "boss_icon"};
  for (int block = 1; block <= 10; ++block) names.push_back(Background(block));
  for (const char* colour : kColours) {
    names.push_back(std::string("level_icon_") + colour);
    names.push_back(std::string("lifebar_fill_") + colour);
  }
  for (const Template& t : kTemplates) names.push_back(std::string("enemy_") + t.key + "_body");
  for (const std::string& name : names) EXPECT_NE(render.FindSprite(name), nullptr) << name;
  EXPECT_TRUE(library.Errors().empty()) << library.Errors().front();
  EXPECT_TRUE(library.MissingSprites(render).empty());
}

TEST_F(DungeonArt, BackgroundsRepeatWithoutASeamAndLookApart) {
  std::vector<const Texture*> textures;
  for (int block = 1; block <= 10; ++block) {
    const auto sprite = render.FindSprite(Background(block));
    ASSERT_NE(sprite, nullptr);
    const Texture& t = *sprite->texture;
    textures.push_back(&t);
    EXPECT_TRUE(t.repeat) << Background(block);
    EXPECT_EQ(t.name, Background(block));  // the level flow swaps textures by this name
    // Across the wrap the last column meets the first about as closely as neighbouring columns
    // meet elsewhere: noise or a shape that does not wrap would leave a visible seam.
    double neighbours = 0;
    int pairs = 0;
    for (int x = 0; x + 1 < t.width; x += 4, ++pairs) neighbours += ColumnDifference(t, x, t, x + 1);
    const double seam = ColumnDifference(t, t.width - 1, t, 0);
    EXPECT_LT(seam, std::max(1.0, 2 * neighbours / pairs)) << Background(block);
  }
  for (size_t a = 0; a < textures.size(); ++a) {
    for (size_t b = a + 1; b < textures.size(); ++b) {
      double difference = 0;
      for (int x = 0; x < textures[a]->width; x += 16) difference += ColumnDifference(*textures[a], x, *textures[b], x);
      EXPECT_GT(difference / (textures[a]->width / 16), 10) << Background(int(a) + 1) << " and " << Background(int(b) + 1);
    }
  }
}

TEST_F(DungeonArt, EveryControllerHasTheStatesParametersAndEventsTheEnemyUses) {
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.controller);
    const auto controller = library.FindController(t.controller);
    ASSERT_NE(controller, nullptr);
    auto type = [&](const char* name) {
      const int i = controller->ParameterIndex(name);
      return i < 0 ? AnimatorParameterType::Float : controller->parameters[size_t(i)].type;
    };
    EXPECT_EQ(type("isAlive"), AnimatorParameterType::Bool);
    EXPECT_EQ(type("Attack1Bool"), AnimatorParameterType::Bool);
    EXPECT_EQ(type("Attack2Bool"), AnimatorParameterType::Bool);
    EXPECT_EQ(type("Damage"), AnimatorParameterType::Trigger);

    struct Expected {
      const char* state;
      const char* event;  // raised by its clip
      bool present;
    };
    const Expected expected[] = {{"Idle", nullptr, true},
                                 {"Attack1", "Attack1", t.attacks >= 1},
                                 {"Attack2", "Attack2", t.attacks >= 2},
                                 {"Damage", "Damage", true},
                                 {"Death", "EnemyDeathAnimationComplete", true}};
    for (const Expected& e : expected) {
      const int state = controller->StateIndex(e.state);
      EXPECT_EQ(state >= 0, e.present) << e.state;
      if (state < 0 || e.event == nullptr) continue;
      const AnimationClip& clip = *controller->states[size_t(state)].clip;
      ASSERT_EQ(clip.events.size(), 1u) << clip.name;
      EXPECT_EQ(clip.events[0].event.function, e.event) << clip.name;
      EXPECT_FALSE(clip.loop) << clip.name;
    }
    const AnimationClip& death = *controller->states[size_t(controller->StateIndex("Death"))].clip;
    EXPECT_FLOAT_EQ(death.events[0].time, death.length);  // the enemy is removed only once it lies still
    EXPECT_TRUE(controller->states[size_t(controller->StateIndex("Idle"))].clip->loop);
  }
}

TEST_F(DungeonArt, AnEnemyAttacksFlinchesAndDiesThroughItsController) {
  Scene& scene = *engine->scenes.ActiveScene();
  for (const Template& t : kTemplates) {
    SCOPED_TRACE(t.controller);
    GameObject& enemy = scene.CreateObject(t.key);
    auto& body = enemy.AddComponent<SpriteRenderer>();
    auto& animator = enemy.AddComponent<Animator>(library.FindController(t.controller));
    auto& stand = enemy.AddComponent<EnemyStandIn>();
    stand.animator = &animator;
    stand.Listen();
    engine->RunFor(0.5);
    EXPECT_TRUE(animator.IsInState("Idle"));

    for (int attack = 1; attack <= t.attacks; ++attack) {
      const std::string name = "Attack" + std::to_string(attack);
      animator.SetBool(name + "Bool", true);
      engine->RunFor(2.0);
      EXPECT_EQ(stand.Count(name), 1) << name;  // one hit per swing, then back to idle
      EXPECT_TRUE(animator.IsInState("Idle")) << name;
    }

    // A hit during a swing flinches; the swing comes again afterwards and still lands.
    if (t.attacks > 0) {
      animator.SetBool("Attack1Bool", true);
      engine->Step();
      animator.SetTrigger("Damage");
      engine->RunFor(2.0);
      EXPECT_EQ(stand.Count("Damage"), 1);
      EXPECT_EQ(stand.Count("Attack1"), 2);
    } else {
      animator.SetTrigger("Damage");
      engine->RunFor(1.0);
      EXPECT_EQ(stand.Count("Damage"), 1);
    }
    EXPECT_TRUE(animator.IsInState("Idle"));

    // The killing blow sets the trigger and clears the bool in the same frame: death wins.
    animator.SetTrigger("Damage");
    animator.SetBool("isAlive", false);
    engine->RunFor(3.0);
    EXPECT_TRUE(animator.IsInState("Death"));
    EXPECT_EQ(stand.Count("EnemyDeathAnimationComplete"), 1);
    ASSERT_NE(body.sprite, nullptr);
    EXPECT_EQ(body.sprite->name.rfind(std::string("enemy_") + t.key + "_body_death_", 0), 0u) << body.sprite->name;
    engine->Destroy(&enemy);
    engine->Step();
  }
}
