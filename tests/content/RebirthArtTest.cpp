/*
 * Plays the warlock's packaged pictures and animation controller in a bare scene and follows it
 * from waiting off screen to its spot, into the spell and back to standing. SetUp builds the
 * pictures, loads the clips and hangs the warlock under a spot object; the walking test then
 * drives the controller by its parameters and advances the engine in fixed steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.hpp"
#include "platform/animation/AnimationLibrary.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace fs = std::filesystem;

namespace {

// The rebirth's warlock on its packaged picture and controller, on the spot it walks to.
struct RebirthArtFixture : ::testing::Test {
  engine::Engine engine;
  // Refers into engine, so engine has to be declared above it: members are initialised in the
  // order of declaration.
  engine::AnimationLibrary& library = engine.Animation().library;
  engine::GameObject* warlock = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "rebirth");
    ASSERT_TRUE(library.LoadDirectory(fs::path(SEALKEEP_SOURCE_ASSETS) / "animation" / "rebirth"));
    ASSERT_TRUE(library.Errors().empty()) << library.Errors().front();
    engine::Scene& scene = *engine.scenes.ActiveScene();
    engine::GameObject& spot = scene.CreateObject("WarlockSpot");
    spot.transform.localPosition = {1.25f, 1.45f, 0};
    warlock = &scene.CreateObject("RebirthWarlock", &spot);
    warlock->AddComponent<engine::SpriteRenderer>();
    animator = &warlock->AddComponent<engine::Animator>(library.FindController("RebirthWarlock"));
    engine.Step();
  }
  void Run(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest whole step; plain truncation could lose one
    // when the division lands just under a whole number.
    const auto frames = static_cast<long>(seconds / engine::Time::fixedDeltaTime + 0.5);
    for (long i = 0; i < frames; ++i) engine.Step();
  }
  std::string Picture() const { return warlock->GetComponent<engine::SpriteRenderer>()->sprite->name; }
};

}  // namespace

TEST_F(RebirthArtFixture, EveryClipShowsOnlyRegisteredPictures) {
  EXPECT_TRUE(library.MissingSprites(engine.Render()).empty());
  for (const char* anim : {"walk", "idle", "spell"}) {
    for (int i = 0; i < 4; ++i) {
      const std::string name = std::string("rebirth_warlock_") + anim + "_" + std::to_string(i);
      EXPECT_NE(engine.Render().FindSprite(name), nullptr) << name;
    }
  }
}

// Waits beyond the right edge, walks to its spot on "Enter" within the footsteps' two seconds and
// a little more, casts while "Spell" holds and stands again when it ends.
TEST_F(RebirthArtFixture, WalksInOnEnterCastsWhileSpellHoldsAndStandsAfter) {
  Run(0.5);
  EXPECT_GT(warlock->Position().x, 3.0f) << "out of the picture before it enters";
  animator->SetTrigger("Enter");
  Run(1.1);
  EXPECT_TRUE(animator->IsInState("Enter"));
  // rfind with position 0 looks at the start of the name alone, so this is a prefix test that
  // leaves the frame number open.
  EXPECT_EQ(Picture().rfind("rebirth_warlock_walk_", 0), 0u) << Picture();
  const float halfway = warlock->Position().x;
  // In world positions the spot stands at x 1.25, so a larger value means the warlock is still on
  // its way. The later checks for local x 0 mean that same spot, as the warlock is its child.
  EXPECT_GT(halfway, 1.25f);
  EXPECT_LT(halfway, 3.85f);
  Run(1.5);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(warlock->transform.localPosition.x, 0);

  animator->SetBool("Spell", true);
  Run(1.0);
  EXPECT_TRUE(animator->IsInState("Spell"));
  EXPECT_EQ(Picture().rfind("rebirth_warlock_spell_", 0), 0u) << Picture();
  animator->SetBool("Spell", false);
  Run(0.1);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FLOAT_EQ(warlock->transform.localPosition.x, 0);
}
