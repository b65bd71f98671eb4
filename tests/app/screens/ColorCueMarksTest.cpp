#include "app/screens/ColorCueMarks.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/scene/CombatPrefabs.hpp"
#include "combat/DamagePopup.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextMesh.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/ColorCueMark.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SettingsWindowController.hpp"

namespace fs = std::filesystem;

namespace {

// A scene on the packaged interface art with a settings window whose aid is on.
struct CueMarkFixture : ::testing::Test {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  SettingsWindowController* window = nullptr;

  fs::path data = fs::temp_directory_path() /
                  ("sealkeep_cues_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

  void SetUp() override {
    fs::remove_all(data);
    fs::create_directories(data);
    auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    query->PersistentDataPath(data);
    engine.Services().Platform(std::move(query));
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    scene = engine.scenes.ActiveScene();
    auto& localization = scene->CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    window = &scene->CreateObject("Settings").AddComponent<SettingsWindowController>();
    localization.settingsWindowController = window;
    engine.Step();  // the window reads the aid from the settings file when it starts
    window->SetColorBlindAid(true);
  }
  void TearDown() override {
    LocalizationManager::instance = nullptr;
    fs::remove_all(data);
  }

  std::string Shown(const engine::Image& stamp) const {
    return stamp.sprite && stamp.color.a > 0 ? stamp.sprite->name : "none";
  }
};

struct PopupCase {
  const char* name;
  ColorType hit;
  bool critical;
  const char* shape;  // "none" for a colour without one
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

struct DamageNumberMark : CueMarkFixture, ::testing::WithParamInterface<PopupCase> {};

// The number of a coloured hit carries its colour's shape, a critical one too (its text flashes),
// and the shape fades out with the number.
TEST_P(DamageNumberMark, CarriesTheShapeOfTheHitsColour) {
  engine::GameObject& popup = scene->CreateObject("Popup");
  BuildDamagePopup(popup);
  popup.GetComponent<DamagePopup>()->Setup("12", GetParam().hit, GetParam().critical, RPSResult::Draw);
  engine.Step();
  engine.Step();
  const auto* stamp = popup.Find("ColorCueMark")->GetComponent<engine::SpriteRenderer>();
  const auto* text = popup.GetComponentInChildren<engine::TextMesh>(true);
  const std::string shown = stamp->sprite && stamp->color.a > 0 ? stamp->sprite->name : "none";
  EXPECT_EQ(shown, GetParam().shape);
  EXPECT_EQ(stamp->sortingOrder, text->sortingOrder);
  // Beside the digits on their line, where a number stacked above cannot meet it.
  const engine::Vector3 at = stamp->gameObject().transform.localPosition;
  EXPECT_EQ(at.y, 0);
  EXPECT_LT(at.x, -0.1f);
  if (std::string(GetParam().shape) == "none") return;

  engine.RunFor(1.15);
  const DamagePopup& number = *popup.GetComponent<DamagePopup>();
  EXPECT_LT(number.textColor.a, 1.0f);
  EXPECT_EQ(stamp->color.a, number.textColor.a);
  window->SetColorBlindAid(false);
  engine.Step();
  EXPECT_EQ(stamp->color.a, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, DamageNumberMark,
                         ::testing::Values(PopupCase{"Red", ColorType::Red, false, "cue_shape_red"},
                                           PopupCase{"CriticalGreen", ColorType::Green, true, "cue_shape_green"},
                                           PopupCase{"Blue", ColorType::Blue, false, "cue_shape_blue"},
                                           PopupCase{"CriticalBlue", ColorType::Blue, true, "cue_shape_blue"},
                                           PopupCase{"White", ColorType::White, false, "none"},
                                           PopupCase{"CriticalBlack", ColorType::Black, true, "none"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A weapon's or armor's icon shows no colour in its picture's name; its family gives the shape.
TEST_F(CueMarkFixture, FamilyIconsTakeTheirShapeFromTheirFamily) {
  engine::GameObject& well = scene->CreateObject("Well");
  auto& icon = well.AddComponent<engine::Image>();
  icon.sprite = engine.Render().FindSprite("cue_shape_blue");  // a picture whose name would say blue
  AddColorCueMark(well, icon, {0, 0}, 14, ColorType::Red);
  engine.Step();
  const auto& stamp = *well.Find("ColorCueMark")->GetComponent<engine::Image>();
  EXPECT_EQ(Shown(stamp), "cue_shape_red");
  window->SetColorBlindAid(false);
  engine.Step();
  EXPECT_EQ(Shown(stamp), "none");
}

}  // namespace
