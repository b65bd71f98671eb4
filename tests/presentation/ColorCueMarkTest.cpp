/*
 * Checks that a colour cue gets a stamped shape for the colour word in its sprite's name, and that
 * the stamp is hidden when the colour-blind aid is off, the cue is transparent or the name holds
 * no such word. One test builds the cue, the stamp, the settings window and the localization
 * manager in a small scene, then changes one thing at a time. Each change needs an engine step
 * before the stamp shows it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/ColorCueMark.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"

namespace {

// Makes a sprite with nothing but a name, which is all the test needs. Each call gives a new
// object, so the comparisons below ask for the very shape that was assigned, not for one of the
// same name.
std::shared_ptr<const engine::Sprite> Named(const char* name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = name;
  return sprite;
}

TEST(ColorCueMark, StampsTheShapeOfTheCuesColourOnlyWhileTheAidIsOn) {
  engine::Engine engine;
  engine.scenes.Register("test", [](engine::Scene&) {});
  engine.scenes.LoadScene("test");
  engine.Step();
  engine::Scene& scene = *engine.scenes.ActiveScene();
  auto& localization = scene.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
  auto& window = scene.CreateObject("Settings").AddComponent<SettingsWindowController>();
  // The mark is given its images and shapes but not the window; the manager holds the one link to
  // it that is set up here.
  localization.settingsWindowController = &window;
  engine::GameObject& cueObject = scene.CreateObject("Cue");
  auto& cue = cueObject.AddComponent<engine::Image>();
  auto& stamp = scene.CreateObject("Stamp").AddComponent<engine::Image>();
  auto& mark = cueObject.AddComponent<ColorCueMark>();
  mark.cue = &cue;
  mark.mark = &stamp;
  mark.redShape = Named("cue_shape_red");
  mark.greenShape = Named("cue_shape_green");
  mark.blueShape = Named("cue_shape_blue");

  cue.sprite = Named("lifebar_fill_green");
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);
  window.SetColorBlindAid(true);
  engine.Step();
  EXPECT_EQ(stamp.sprite, mark.greenShape);
  EXPECT_EQ(stamp.color.a, 1.0f);
  cue.sprite = Named("level_icon_red");
  engine.Step();
  EXPECT_EQ(stamp.sprite, mark.redShape);
  cue.sprite = Named("item_blue_orb");
  engine.Step();
  EXPECT_EQ(stamp.sprite, mark.blueShape);
  cue.sprite = Named("level_icon_white");
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);
  cue.sprite = Named("item_red_orb");
  cue.color.a = 0;  // an empty slot keeps its last picture, hidden
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);
  cue.color.a = 1;
  cue.sprite = Named("item_redstone");  // a colour word only as a whole word counts
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);

  // A cue that changes while the aid is off is stamped as it is when the aid comes back.
  cue.sprite = Named("item_blue_orb");
  window.SetColorBlindAid(false);
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);
  cue.sprite = Named("lifebar_fill_green");
  engine.Step();
  EXPECT_EQ(stamp.color.a, 0.0f);
  window.SetColorBlindAid(true);
  engine.Step();
  EXPECT_EQ(stamp.sprite, mark.greenShape);
  EXPECT_EQ(stamp.color.a, 1.0f);
  // The engine dies with this test while the static pointer would live on, so it is cleared before
  // a later test can meet a dangling manager.
  LocalizationManager::instance = nullptr;
}

}  // namespace
