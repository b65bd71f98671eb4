// Cost of one engine frame under a battle-sized load: a few dozen objects that update every frame,
// run timed routines, drive tweens, play animations with events and carry physics bodies with
// trigger volumes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/tween/TweenShortcuts.hpp"

using namespace engine;

namespace {

/// Acts like an enemy: a routine that waits between actions and a tween per action.
struct Fighter : Component {
  // Counts the actions begun; whether it is odd or even picks the scale of the next tween.
  int actions = 0;
  float sway = 0;

  // Raised by each "Hit" animation event that reaches this object.
  int hits = 0;

  void Awake() override {
    OnAnimationEvent("Hit", [this](const AnimationEvent&) { ++hits; });
  }
  void Start() override { StartCoroutine(ActLoop()); }
  void Update() override { sway += GetEngine().time.deltaTime; }

  // The loop has no exit. The co_await hands control back for a quarter of a second on each pass;
  // without it the routine would never let the frame go on.
  Routine ActLoop() {
    while (true) {
      co_await WaitForSeconds{0.25f};
      ++actions;
      // The counter has already been raised here, so the first action aims at 1.1 and the second
      // at 1.0.
      DOScale(gameObject(), actions % 2 == 0 ? 1.0f : 1.1f, 0.2f).SetLoops(2, LoopType::Yoyo);
    }
  }
};

void BuildBattle(Scene& scene, int fighters, int projectiles) {
  // Looked up by name once and shared by all the fighters, so the animation file must be loaded
  // before the scene is built.
  const auto controller = scene.GetEngine().Animation().library.FindController("Fighter");
  scene.GetEngine().Physics().AddGround(-2.0f);
  for (int i = 0; i < fighters; ++i) {
    GameObject& object = scene.CreateObject("fighter " + std::to_string(i));
    // Fighters stand in rows of eight: number 10 is at x 2, y 1.
    object.transform.localPosition = {static_cast<float>(i % 8), static_cast<float>(i / 8), 0};
    object.AddComponent<Fighter>();
    object.AddComponent<SpriteRenderer>();
    scene.CreateObject("Sword").SetParent(&object);
    auto& animator = object.AddComponent<Animator>(controller);
    animator.SetBool("Attack", i % 2 == 0);
    auto& body = object.AddComponent<Rigidbody2D>();
    body.bodyType = RigidbodyType2D::Kinematic;
    object.AddComponent<BoxCollider2D>().isTrigger = true;
  }
  for (int i = 0; i < projectiles; ++i) {
    GameObject& object = scene.CreateObject("shot " + std::to_string(i));
    object.transform.localPosition = {-4.0f, static_cast<float>(i % 4), 0};
    auto& body = object.AddComponent<Rigidbody2D>();
    // Without gravity the shots fly level, from x -4 towards the fighters' columns, which begin at
    // x 0.
    body.gravityScale = 0;
    body.velocity = {3.0f, 0};
    object.AddComponent<BoxCollider2D>().isTrigger = true;
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Engine engine;
  for (const char* name : {"fighter_idle_0", "fighter_idle_1", "fighter_attack_0", "fighter_attack_1"}) {
    // These sprites have only their names set, so no art needs to be loaded for the animation
    // frames.
    Sprite sprite;
    sprite.name = name;
    engine.Render().AddSprite(sprite);
  }
  engine.Animation().library.LoadFile(std::string(SEALKEEP_SOURCE_ASSETS) + "/animation/examples/fighter.json");
  const int fighters = static_cast<int>(state.range(0));
  // One shot for every four fighters: 12 fighters come with 3 shots, and 48 with 12.
  engine.scenes.Register("battle", [&](Scene& scene) { BuildBattle(scene, fighters, fighters / 4); });
  engine.scenes.LoadScene("battle");
  // One untimed step comes first, so that whatever a new scene does once on its first frame stays
  // out of the figures.
  engine.Step();
  for (auto _ : state) {
    engine.Step();
  }
}
BENCHMARK(BM_EngineFrame)->Arg(12)->Arg(48)->Unit(benchmark::kNanosecond);

}  // namespace
