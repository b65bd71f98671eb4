/*
 * Loads the main screen into a real engine and checks its object tree, its taps, its button
 * sprites and its translated labels. The frame tests register a small scene whose builder fills a
 * layout of pointers, step the engine until its objects have started, and then read the scene
 * through that layout. Input goes in as pointer events at canvas positions, so hit testing is
 * exercised along with the buttons. The language test builds the whole main scene instead, and
 * must write the settings file before the load for its choice to count.
 */
#include "app/MainScreenLayout.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ButtonSpriteSwap.hpp"
#include "app/MainScene.hpp"
#include "core/Enums.hpp"
#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/DesktopPlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/LocalizedText.hpp"

namespace fs = std::filesystem;

namespace {

// An engine on the packaged interface art and text tables, with a private data folder whose
// settings file holds the language asked for.
struct MainScreenFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = fs::temp_directory_path() /
                  ("sealkeep_frame_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

  void SetUp() override {
    // The folder's name is the same on every run, so a settings file left by an interrupted run
    // could otherwise decide the language of this one.
    fs::remove_all(data);
    fs::create_directories(data);
    auto query = std::make_unique<engine::DesktopPlatformQuery>([](const char*) -> const char* { return nullptr; });
    query->PersistentDataPath(data);
    query->AssetsPath(SEALKEEP_SOURCE_ASSETS);
    engine.Services().Platform(std::move(query));
    // Built before any scene is loaded, so the sprites are there when the scene builders ask for
    // them.
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
  }
  void TearDown() override { fs::remove_all(data); }

  // Writes the choice under the manager's own file name and key, so it has to run before the scene
  // is loaded. A failed save ends only this helper, not the calling test.
  void ChooseLanguage(Language language) {
    engine::KeyValueFile settings(data, LocalizationManager::SETTING_FILE);
    settings.Write(LocalizationManager::LANGUAGE_KEY, ToInt(language));
    ASSERT_TRUE(settings.Save());
  }

  // A load happens at the next frame and its objects start at the one after.
  void LoadAndStart(const char* name) {
    engine.scenes.LoadScene(name);
    engine.Step();
    engine.Step();
  }

  // The builder writes to the local layout by reference, which works because the load runs inside
  // LoadAndStart, before this function returns. The returned copy holds pointers to scene objects,
  // so it is of use only while that scene stays loaded.
  MainScreenLayout LoadFrameOnly() {
    MainScreenLayout layout;
    engine.scenes.Register("frame", [&layout](engine::Scene& scene) { layout = BuildMainScreen(scene); });
    LoadAndStart("frame");
    return layout;
  }

  // Gives null both when the path finds no object and when the object has no Text, so callers
  // assert on the result before reading it.
  engine::Text* CanvasText(std::string_view path) const {
    engine::GameObject* object = engine.scenes.ActiveScene()->Find(path);
    return object != nullptr ? object->GetComponent<engine::Text>() : nullptr;
  }

  // Presses and releases at the middle of the button's canvas rectangle: x 10 and width 40 give
  // 30. No frame is stepped, so a caller that counts clicks right afterwards relies on onClick
  // firing inside SendPointer.
  void Tap(engine::Button& button) {
    const engine::Rect r = engine::RectTransform::Of(button.gameObject()).CanvasRect();
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
    engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
  }
};

TEST_F(MainScreenFixture, TreeHoldsWhatTheControllersHookInto) {
  const MainScreenLayout layout = LoadFrameOnly();
  ASSERT_NE(layout.canvas, nullptr);

  for (int i = 0; i < MainScreenLayout::kSkillSlotCount; ++i) {
    const MainScreenLayout::SkillSlot& slot = layout.skillSlots[i];
    ASSERT_NE(slot.object, nullptr) << i;
    EXPECT_EQ(slot.object->tag, "SkillSettingSlot");
    // The child names are part of what is tested: renaming one in the builder fails here even if
    // the slot's own pointers still work.
    for (const char* child : {"Icon", "Cover", "Border", "HelpText", "LevelText"}) {
      EXPECT_NE(slot.object->Find(child), nullptr) << "slot " << i << " lacks " << child;
    }
    EXPECT_EQ(slot.cover->fillAmount, 0);
    EXPECT_EQ(slot.helpText->color.a, 0) << "the hint shows only on an empty slot";
  }

  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    const MainScreenLayout::Tab& tab = layout.tabs[i];
    ASSERT_NE(tab.button, nullptr) << i;
    for (const char* child : {"CoverImage", "SelectedImage", "FrameImg", "SelectedFrameImg"}) {
      EXPECT_NE(tab.button->gameObject().Find(child), nullptr) << "tab " << i << " lacks " << child;
    }
    // Both sprites must exist first, since a missing one would differ from a present one and pass
    // the comparison below.
    ASSERT_TRUE(tab.frameImg->sprite && tab.selectedFrameImg->sprite) << i;
    EXPECT_NE(tab.frameImg->sprite, tab.selectedFrameImg->sprite);
    // Only the first screen is up, and only its tab looks selected.
    const bool first = i == 0;
    // Screens are hidden through their group's alpha: screen 0 must be above zero, the others must
    // not.
    EXPECT_EQ(layout.screens[i]->alpha > 0, first) << i;
    EXPECT_EQ(tab.selectedImage->activeSelf(), first) << i;
    EXPECT_EQ(tab.coverImage->activeSelf(), !first) << i;
    EXPECT_EQ(tab.image->sprite, first ? tab.selectedFrameImg->sprite : tab.frameImg->sprite) << i;
  }
}

// Nothing drawn over a button may swallow its taps: the bar pictures and labels let them through.
TEST_F(MainScreenFixture, EveryButtonOfTheFrameTakesATapAtItsCentre) {
  const MainScreenLayout layout = LoadFrameOnly();
  std::vector<std::pair<std::string, engine::Button*>> buttons = {
      {"settings", layout.settingsButton.button},
      {"item bag", layout.itemBagButton.button},
      {"seal-stone drawer", layout.sealStoneDrawerButton.button},
      {"guide", layout.guideButton.button}};
  for (int i = 0; i < MainScreenLayout::kSkillSlotCount; ++i) {
    buttons.emplace_back("skill slot " + std::to_string(i), layout.skillSlots[i].button);
  }
  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    buttons.emplace_back("tab " + std::to_string(i), layout.tabs[i].button);
  }
  for (auto& [name, button] : buttons) {
    ASSERT_NE(button, nullptr) << name;
    int clicks = 0;
    button->onClick.Subscribe([&clicks] { ++clicks; });
    Tap(*button);
    // Zero means that something drawn above took the tap or the button missed it; two would mean
    // that a single press and release fired twice.
    EXPECT_EQ(clicks, 1) << name;
  }
}

TEST_F(MainScreenFixture, IconButtonsShowTheirPressedAndDisabledLooks) {
  const MainScreenLayout layout = LoadFrameOnly();
  engine::Button& button = *layout.settingsButton.button;
  const auto* swap = button.gameObject().GetComponent<ButtonSpriteSwap>();
  ASSERT_NE(swap, nullptr);
  ASSERT_TRUE(swap->normalSprite && swap->pressedSprite && swap->disabledSprite);
  const engine::Image* image = button.gameObject().GetComponent<engine::Image>();
  EXPECT_EQ(image->sprite, swap->normalSprite);

  const engine::Rect r = engine::RectTransform::Of(button.gameObject()).CanvasRect();
  const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  // Tap would send the press and the release together, leaving no frame in which to see the
  // pressed look. Here each event gets its own step before the sprite is read.
  engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
  engine.Step();
  EXPECT_EQ(image->sprite, swap->pressedSprite);
  engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
  engine.Step();
  EXPECT_EQ(image->sprite, swap->normalSprite);

  // No pointer event goes with this change, so the disabled look has to come from the step alone.
  button.interactable = false;
  engine.Step();
  EXPECT_EQ(image->sprite, swap->disabledSprite);
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one MainScreenFixture already has.
struct MainSceneLanguageTest : MainScreenFixture, ::testing::WithParamInterface<Language> {};

// The whole main scene, as the game builds it: every text of the frame resolves in the language of
// the settings file.
TEST_P(MainSceneLanguageTest, EveryLabelOfTheFrameResolves) {
  ChooseLanguage(GetParam());
  engine.scenes.Register(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
  LoadAndStart(kMainSceneName);
  ASSERT_NE(LocalizationManager::instance, nullptr);
  // Whichever language is the default, one of the two cases can pass only if the settings file was
  // read.
  EXPECT_EQ(LocalizationManager::instance->selectedLanguage, GetParam());

  const engine::GameObject* canvas = engine.scenes.ActiveScene()->Find("MainCanvas");
  ASSERT_NE(canvas, nullptr);
  const auto localized = canvas->GetComponentsInChildren<LocalizedText>(true);
  // Without a minimum, the label loop below would pass on an empty list. The bound is one label
  // for each skill slot plus four more.
  EXPECT_GE(localized.size(), 4u + MainScreenLayout::kSkillSlotCount);
  // This loop catches texts showing the missing-text marker; the next one catches labels with no
  // text element or with an empty string.
  for (const engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(true)) {
    EXPECT_NE(text->text, LocalizationManager::MISSING_TEXT) << text->gameObject().name;
  }
  for (const LocalizedText* label : localized) {
    const engine::Text* shown = label->textElement.Get();
    ASSERT_NE(shown, nullptr) << label->key << " on " << label->gameObject().name;
    EXPECT_FALSE(shown->text.empty()) << label->key;
  }

  // A label in the wrong language is neither missing nor empty, so one known word is compared
  // exactly: an English "Stats" in the Korean case fails only here.
  const char* statsTab = GetParam() == Language::Korean ? "능력치" : "Stats";
  const engine::Text* label = CanvasText("MainCanvas/TabBar/TabButton0/Label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, statsTab);
}

// The generator names the cases English and Korean instead of 0 and 1, and that name also becomes
// part of each case's data folder path.
INSTANTIATE_TEST_SUITE_P(BothLanguages, MainSceneLanguageTest, ::testing::Values(Language::English, Language::Korean),
                         [](const auto& info) { return info.param == Language::Korean ? "Korean" : "English"; });

}  // namespace
