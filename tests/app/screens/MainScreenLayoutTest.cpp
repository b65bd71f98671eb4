/*
 * Checks the main screen in two stages: first the bare frame that BuildMainScreen lays out, then
 * the whole main scene with its controllers. The first fixture prepares the engine, the art and
 * the settings file; the second adds the scene, its canvas and lookups by path or by type. Most
 * steps tap a widget through the pointer system and step a frame before reading alpha, active
 * flags or sprites. A language has to be written before the scene is loaded, and LoadMainScene has
 * to run before any lookup, since the canvas is null until then.
 */
#include "app/screens/MainScreenLayout.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scene/MainScene.hpp"
#include "app/screens/ButtonSpriteSwap.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "platform/Engine.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/GuideUIController.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/NestedScrollManager.hpp"
#include "presentation/UIPanelController.hpp"
#include "progression/ArmorSlot.hpp"
#include "progression/WeaponSlot.hpp"
#include "skills/SkillSettingSlotController.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;

namespace {

// An engine on the packaged interface art and text tables, with a private data folder whose
// settings file holds the language asked for.
struct MainScreenFixture : ::testing::Test {
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_frame");

  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::BuildFolder(engine.Render(), fs::path(SEALKEEP_SOURCE_ASSETS) / "art" / "ui");
  }
  // GameManager::instance is static and outlasts the fixture, so it is cleared here; otherwise the
  // next test would start with a pointer into this test's scene.
  void TearDown() override {
    fs::remove_all(data);
    GameManager::instance = nullptr;
  }

  // Call this before the scene loads. The choice goes into the settings file under the manager's
  // own key, not to a manager that is already running.
  void ChooseLanguage(Language language) {
    engine::KeyValueFile settings(data, LocalizationManager::SETTING_FILE);
    settings.Write(LocalizationManager::LANGUAGE_KEY, ToInt(language));
    ASSERT_TRUE(settings.Save());
  }

  void LoadAndStart(const char* name) { testsupport::LoadAndStart(engine, name); }

  // The builder fills a local through a reference, so "frame" is loaded here, once, before the
  // layout is returned. The pointers in the result belong to that scene.
  MainScreenLayout LoadFrameOnly() {
    MainScreenLayout layout;
    engine.scenes.Register("frame", [&layout](engine::Scene& scene) { layout = BuildMainScreen(scene); });
    LoadAndStart("frame");
    return layout;
  }

  // Sends a press and a release to the middle of the button through the UI system, so anything
  // lying on top can take them, which invoking onClick directly would never show. A button from x
  // = 100 with width 40 is hit at 120. No frame is stepped.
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
    for (const char* child : {"Icon", "Cover", "Border", "HelpText", "LevelText"}) {
      EXPECT_NE(slot.object->Find(child), nullptr) << "slot " << i << " lacks " << child;
    }
    // A cover with no fill hides nothing of the slot.
    EXPECT_EQ(slot.cover->fillAmount, 0);
    EXPECT_EQ(slot.helpText->color.a, 0) << "the hint shows only on an empty slot";
  }

  for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
    const MainScreenLayout::Tab& tab = layout.tabs[i];
    ASSERT_NE(tab.button, nullptr) << i;
    for (const char* child : {"CoverImage", "SelectedImage", "FrameImg", "SelectedFrameImg"}) {
      EXPECT_NE(tab.button->gameObject().Find(child), nullptr) << "tab " << i << " lacks " << child;
    }
    ASSERT_TRUE(tab.frameImg->sprite && tab.selectedFrameImg->sprite) << i;
    // The two frames have to be different pictures, or the check of the tab's look further down
    // could not tell a selected tab from the others.
    EXPECT_NE(tab.frameImg->sprite, tab.selectedFrameImg->sprite);
    // Only the first screen is up, and only its tab looks selected.
    const bool first = i == 0;
    EXPECT_EQ(layout.screens[i]->alpha > 0, first) << i;
    EXPECT_EQ(tab.selectedImage->activeSelf(), first) << i;
    EXPECT_EQ(tab.coverImage->activeSelf(), !first) << i;
    EXPECT_EQ(tab.image->sprite, first ? tab.selectedFrameImg->sprite : tab.frameImg->sprite) << i;
  }
}

// The level number is blank until the level flow sets it, and its punch on a new level grows
// about the centre of its plate instead of spilling out of the top bar.
TEST_F(MainScreenFixture, TheLevelNumberPunchesInPlace) {
  const MainScreenLayout layout = LoadFrameOnly();
  ASSERT_NE(layout.levelText, nullptr);
  EXPECT_EQ(layout.levelText->text, "");
  engine::GameObject& label = layout.levelText->gameObject();
  const engine::Rect plate = engine::RectTransform::Of(*label.Parent()->Find("Plate")).CanvasRect();
  // The middle is compared because a scaled label grows about its pivot. A label from 100 to 140
  // doubled about its middle covers 80 to 160 and keeps its centre at 120; doubled about its left
  // edge it would cover 100 to 180 and the centre would move to 140.
  const auto centre = [](const engine::Rect& r) { return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2}; };
  const engine::Rect rest = engine::RectTransform::Of(label).CanvasRect();
  label.transform.localScale = {2, 2, 1};
  // Measured straight after the scale is set, so CanvasRect must take the scale into account
  // without a frame in between.
  const engine::Rect punched = engine::RectTransform::Of(label).CanvasRect();
  EXPECT_FLOAT_EQ(centre(punched).x, centre(rest).x);
  EXPECT_FLOAT_EQ(centre(punched).y, centre(rest).y);
  EXPECT_GT(centre(rest).x, plate.x);
  EXPECT_LT(centre(rest).x, plate.x + plate.width);
  // Across the plate the label only has to be centred somewhere inside it; in height it must match
  // the plate's middle to within one unit.
  EXPECT_NEAR(centre(rest).y, centre(plate).y, 1.0f);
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
  // The skills screen is up: its pager's tabs lie under their rising icons and labels.
  for (int i = 0; i < MainScreenLayout::kSkillPageCount; ++i) {
    // These come after the main tabs in the list, so the test also counts on the taps on those
    // tabs leaving the skills screen up while only the frame is loaded.
    buttons.emplace_back("skill page tab " + std::to_string(i), layout.skillPager.buttons[i]);
  }
  for (auto& [name, button] : buttons) {
    ASSERT_NE(button, nullptr) << name;
    int clicks = 0;
    button->onClick.Subscribe([&clicks] { ++clicks; });
    Tap(*button);
    // Zero means something above the button took the tap; more than one means a single tap was
    // handled twice.
    EXPECT_EQ(clicks, 1) << name;
  }
}

TEST_F(MainScreenFixture, IconButtonsShowTheirPressedAndDisabledLooks) {
  const MainScreenLayout layout = LoadFrameOnly();
  engine::Button& button = *layout.settingsButton.button;
  const auto* swap = button.gameObject().GetComponent<ButtonSpriteSwap>();
  ASSERT_NE(swap, nullptr);
  ASSERT_TRUE(swap->normalSprite && swap->pressedSprite && swap->disabledSprite);
  engine::Image* image = button.gameObject().GetComponent<engine::Image>();
  EXPECT_EQ(image->sprite, swap->normalSprite);

  const engine::Rect r = engine::RectTransform::Of(button.gameObject()).CanvasRect();
  const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
  // Press and release are sent apart, with a step after each, because the picture is swapped
  // during a frame; Tap sends both at once and would skip the pressed look.
  engine.Ui().SendPointer(engine::PointerEvent::Type::Down, centre);
  engine.Step();
  EXPECT_EQ(image->sprite, swap->pressedSprite);
  engine.Ui().SendPointer(engine::PointerEvent::Type::Up, centre);
  engine.Step();
  EXPECT_EQ(image->sprite, swap->normalSprite);

  // Switching the button off must change its picture without any pointer event.
  button.interactable = false;
  engine.Step();
  EXPECT_EQ(image->sprite, swap->disabledSprite);

  // The look is checked against the picture shown, not the one last put there.
  image->sprite = swap->pressedSprite;
  engine.Step();
  EXPECT_EQ(image->sprite, swap->disabledSprite);
}

// The whole main scene, as the game builds it, with its controllers wired.
struct MainSceneFixture : MainScreenFixture {
  // Builds the scene without any content, so no item tables are behind it. Call it first in a
  // test: Part, Only and the helpers built on them go through the canvas it finds.
  void LoadMainScene() {
    engine.scenes.Register(kMainSceneName, [](engine::Scene& scene) { BuildMainScene(scene); });
    LoadAndStart(kMainSceneName);
    ASSERT_NO_FATAL_FAILURE(testsupport::FindMainCanvas(engine, canvas));
  }

  // A missing object is recorded with its path before the throw, which tells it apart from an
  // object that is there but lacks the component.
  template <typename T>
  T& Part(std::string_view path) const {
    engine::GameObject* object = canvas->Find(path);
    EXPECT_NE(object, nullptr) << path;
    T* part = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (part == nullptr) throw std::runtime_error("no such part: " + std::string(path));
    return *part;
  }
  // For controllers that must exist exactly once under the canvas, inactive objects included. None
  // or two both throw, so a controller added twice by mistake is noticed.
  template <typename T>
  T& Only() const {
    const auto found = canvas->GetComponentsInChildren<T>(true);
    if (found.size() != 1) throw std::runtime_error("expected one controller of a kind");
    return *found.front();
  }

  engine::Button& MainTab(int i) const { return Part<engine::Button>("TabBar/TabButton" + std::to_string(i)); }
  engine::CanvasGroup& Screen(const char* name) const { return Part<engine::CanvasGroup>(std::string("Screens/") + name); }
  // The step gives the controllers a frame to react before the test reads their state.
  void TapAndStep(engine::Button& button) {
    Tap(button);
    engine.Step();
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(MainSceneFixture, TappingAMainTabShowsItsScreenAndSelectsIt) {
  LoadMainScene();
  const char* screens[] = {"SkillScreen", "UpgradeScreen", "CombinationScreen", "RareItemScreen"};
  const UIPanelController& panels = Only<UIPanelController>();
  ASSERT_EQ(GameManager::instance->uIPanelController.Get(), &panels);
  // The first screen is up at the start, so the round begins with another tab and comes back to 0
  // last; that way each tap has to change something.
  for (int tapped : {1, 3, 2, 0}) {
    TapAndStep(MainTab(tapped));
    EXPECT_EQ(panels.currentPanelIdx, tapped);
    for (int i = 0; i < MainScreenLayout::kScreenCount; ++i) {
      const engine::CanvasGroup& screen = Screen(screens[i]);
      // The tapped screen must be both opaque and open to input; each other screen has to lack at
      // least one of the two.
      EXPECT_EQ(screen.alpha == 1 && screen.blocksRaycasts, i == tapped) << screens[i] << " after tab " << tapped;
      engine::GameObject& tab = MainTab(i).gameObject();
      EXPECT_EQ(tab.Find("SelectedImage")->activeSelf(), i == tapped) << "tab " << i << " after tab " << tapped;
      EXPECT_EQ(tab.Find("CoverImage")->activeSelf(), i != tapped) << "tab " << i << " after tab " << tapped;
    }
  }
}

TEST_F(MainSceneFixture, TheGuideButtonOpensTheGuideOfTheScreenOnDisplay) {
  LoadMainScene();
  GuideUIController& guide = Only<GuideUIController>();
  // The order has to follow the Guide numbering, because the loop compares positions in this array
  // with Guide values.
  const std::array<engine::CanvasGroup*, GuideUIController::GUIDE_COUNT> pages = {
      guide.guideDefaultCG.Get(),     guide.guideSkillCG.Get(),     guide.guideUpgradeCG.Get(),
      guide.guideCombinationCG.Get(), guide.guideRareItemCG.Get(), guide.guideStatsCG.Get(),
      guide.guideCurrencyItemCG.Get()};
  for (int screen = 0; screen < MainScreenLayout::kScreenCount; ++screen) {
    TapAndStep(MainTab(screen));
    TapAndStep(Part<engine::Button>("TopBar/GuideButton"));
    // The four screen guides stand in the same order as the tabs, so adding the tab's index to
    // Guide::Skill gives the page: tab 0 the skill guide, tab 2 the combination guide.
    const int expected = ToInt(Guide::Skill) + screen;
    EXPECT_TRUE(guide.backgroundImg->activeSelf()) << screen;
    for (int page = 0; page < GuideUIController::GUIDE_COUNT; ++page) {
      EXPECT_EQ(pages[page]->alpha == 1, page == expected) << "page " << page << " over screen " << screen;
    }
    // Closed again so that the next pass starts from a main screen without a guide over it.
    guide.InactivateAll();
    engine.Step();
  }
}

TEST_F(MainSceneFixture, UpgradeTabsSwitchTheirPages) {
  LoadMainScene();
  TapAndStep(MainTab(UIPanelController::UPGRADE_PANEL));
  const char* tabs[] = {"Stats", "Equipment", "Skills"};
  for (int tapped : {2, 1, 0}) {
    TapAndStep(Part<engine::Button>(std::string("Screens/UpgradeScreen/") + tabs[tapped] + "TabButton"));
    for (int i = 0; i < MainScreenLayout::kUpgradeTabCount; ++i) {
      const std::string at = std::string("Screens/UpgradeScreen/") + tabs[i];
      const engine::CanvasGroup& page = Part<engine::CanvasGroup>(at + "Page");
      EXPECT_EQ(page.alpha == 1 && page.blocksRaycasts, i == tapped) << tabs[i] << " after " << tabs[tapped];
      if (i == tapped) {
        for (const engine::Button* button : page.gameObject().GetComponentsInChildren<engine::Button>()) {
          // A button may be switched off on its own, so only those whose own flag is on are
          // checked; for them IsInteractable() must agree while their page is shown.
          if (button->interactable) {
            EXPECT_TRUE(button->IsInteractable()) << tabs[i] << " " << button->gameObject().name;
          }
        }
      }
      const auto& look = Part<engine::Image>(at + "TabButton").sprite;
      ASSERT_TRUE(look);
      // The tab's look is compared by sprite name, so the test depends on these two names in the
      // packaged art.
      EXPECT_EQ(look->name, i == tapped ? "ui_tab_frame_selected" : "ui_tab_frame") << tabs[i];
    }
  }
}

TEST_F(MainSceneFixture, ASkillFamilyOnTheUpgradeScreenOpensItsPageOfTheSkillsList) {
  LoadMainScene();
  const char* families[] = {"Str", "Dex", "Int", "Sup"};
  for (int family : {2, 0, 3}) {
    // Tapping a family leaves for the skills screen, so each pass goes back to the upgrade panel
    // and its skills tab first.
    TapAndStep(MainTab(UIPanelController::UPGRADE_PANEL));
    TapAndStep(Part<engine::Button>("Screens/UpgradeScreen/SkillsTabButton"));
    TapAndStep(Part<engine::Button>(std::string("Screens/UpgradeScreen/SkillsPage/") + families[family] + "Column"));
    EXPECT_EQ(Only<UIPanelController>().currentPanelIdx, UIPanelController::SKILL_PANEL) << families[family];
    // The family's index is also its page number. Only the target is checked, since the pager may
    // still be gliding towards it.
    EXPECT_EQ(Only<NestedScrollManager>().targetIndex, family) << families[family];
  }
}

TEST_F(MainSceneFixture, SkillPageTabsGlideThePagerToTheirPage) {
  LoadMainScene();
  const NestedScrollManager& pager = Only<NestedScrollManager>();
  TapAndStep(Part<engine::Button>("Screens/SkillScreen/PageTabBar/IntButton"));
  // The pager moves over several frames, so it is given 90 to arrive before its position is read.
  for (int frame = 0; frame < 90; ++frame) engine.Step();
  // Four pages spread evenly over a scrollbar from 0 to 1 lie at 0, 1/3, 2/3 and 1; Int is page 2,
  // hence 2/3.
  EXPECT_NEAR(pager.scrollbarHorizontal->value(), 2.0f / 3.0f, 1e-3f);
  const char* tabs[] = {"Str", "Dex", "Int", "Sup"};
  for (int i = 0; i < MainScreenLayout::kSkillPageCount; ++i) {
    const std::string at = std::string("Screens/SkillScreen/");
    EXPECT_EQ(Part<engine::CanvasGroup>(at + "PageView/Content/" + tabs[i] + "Page").alpha, i == 2 ? 1.0f : 0.0f);
    // Only the tab of the page in view shows its label.
    EXPECT_EQ(canvas->Find(at + "PageTabBar/" + tabs[i] + "IconText/Label")->activeSelf(), i == 2) << tabs[i];
  }
}

// Each language runs as a test of its own, with its own engine, data folder and scene.
struct MainSceneLanguageTest : MainSceneFixture, ::testing::WithParamInterface<Language> {};

// Every text of the frame resolves in the language of the settings file, and so do the popups'
// texts once they open.
TEST_P(MainSceneLanguageTest, EveryLabelResolves) {
  // Written before the scene loads, so that the manager finds the language when it starts.
  ChooseLanguage(GetParam());
  LoadMainScene();
  ASSERT_NE(LocalizationManager::instance, nullptr);
  EXPECT_EQ(LocalizationManager::instance->selectedLanguage, GetParam());
  // The popups get their texts when they open, so each is opened once before the texts are read.
  // The third choice is left out here with nullopt.
  GameManager::instance->SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title_quit",
                                         "syspop_message_quit", "syspop_select_quit_yes", std::nullopt,
                                         "syspop_select_quit_no", [](int) {});
  GameManager::instance->SealStonePopupBuyOpen("sspop_btn_unlock", 10, [](int) {});
  GameManager::instance->SealStonePopupExchangeOpen(ToInt(ItemIndex::Ruby), [](int, int, int, int) {});
  Part<engine::Button>("TopBar/SealStone/SealStoneDrawerButton").onClick.Invoke();
  GameManager::instance->AdsPopupOpen("adpop_title_death", "adpop_message_death", "adpop_select_death_no",
                                      "adpop_select_death_yes", [](int) {});
  Part<engine::Button>("TopBar/ItemBagButton").onClick.Invoke();
  Part<engine::Button>("Screens/CombinationScreen/MixUI/BookButton").onClick.Invoke();
  Part<engine::Button>("TopBar/SettingsButton").onClick.Invoke();
  // Opens the popup for two different slots, so the texts for both have to resolve.
  Only<SkillSettingSlotController>().OpenSkillSettingPopup(0);
  Only<SkillSettingSlotController>().OpenSkillSettingPopup(4);
  Part<engine::Button>("Screens/UpgradeScreen/StatsPage/InfoButton").onClick.Invoke();
  Part<engine::PopupView>("SkillUnlockPopup").Show(false);
  Part<engine::Button>("TopBar/GuideButton").onClick.Invoke();
  engine.Step();

  const auto localized = canvas->GetComponentsInChildren<LocalizedText>(true);
  EXPECT_GE(localized.size(), 4u + MainScreenLayout::kSkillSlotCount);
  // Covers each Text under the canvas, inactive ones too, whether or not a LocalizedText drives
  // it; a key without an entry would show the missing-text marker.
  for (const engine::Text* text : canvas->GetComponentsInChildren<engine::Text>(true)) {
    EXPECT_NE(text->text, LocalizationManager::MISSING_TEXT) << text->gameObject().name;
  }
  // A label can avoid the marker and still be blank, so those driven by a key must also hold some
  // text.
  for (const LocalizedText* label : localized) {
    const engine::Text* shown = label->textElement.Get();
    ASSERT_NE(shown, nullptr) << label->key << " on " << label->gameObject().name;
    // The popup's unused center caption keeps whatever it last showed.
    if (label->key == "syspop_select_center") continue;
    // The mixer's result lines stay blank until a mix.
    if (label->gameObject().name.starts_with("ResultText")) continue;
    EXPECT_FALSE(shown->text.empty()) << label->key;
  }

  // The checks above would also pass with the wrong language on display; these fixed captions make
  // sure it is the chosen one.
  const bool korean = GetParam() == Language::Korean;
  EXPECT_EQ(Part<engine::Text>("TabBar/TabButton0/Label").text, korean ? "스킬" : "Skills");
  EXPECT_EQ(Part<engine::Text>("TabBar/TabButton3/Label").text, korean ? "희귀 아이템" : "Rare Items");
  EXPECT_EQ(Part<engine::Text>("Screens/UpgradeScreen/StatsTabButton/Label").text, korean ? "능력치" : "Stats");
  EXPECT_EQ(Part<engine::Text>("Screens/SkillScreen/PageTabBar/SupIconText/Label").text,
            korean ? "보조" : "Support");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, MainSceneLanguageTest, ::testing::Values(Language::English, Language::Korean),
                         [](const auto& info) { return info.param == Language::Korean ? "Korean" : "English"; });

}  // namespace

// The equip button of the worn weapon and of the worn armor reads "Equipped"; wearing another
// item moves the mark to it.
TEST_F(MainSceneFixture, EquipButtonsMarkTheWornWeaponAndArmor) {
  LoadMainScene();
  // The test adds the weapon and armor holders itself, under their tags, and keeps both components
  // so that it can change what is worn directly and not through the equip buttons.
  engine::Scene& scene = *engine.scenes.ActiveScene();
  engine::GameObject& weaponHolder = scene.CreateObject("Weapons");
  weaponHolder.tag = "WeaponSlot";
  WeaponSlot& weapons = weaponHolder.AddComponent<WeaponSlot>();
  engine::GameObject& armorHolder = scene.CreateObject("Armors");
  armorHolder.tag = "ArmorSlot";
  ArmorSlot& armors = armorHolder.AddComponent<ArmorSlot>();
  TapAndStep(MainTab(UIPanelController::UPGRADE_PANEL));
  TapAndStep(Part<engine::Button>("Screens/UpgradeScreen/EquipmentTabButton"));
  // Collects the rows marked as worn, and also demands that each other row reads exactly "Equip",
  // so a blank or wrong caption does not pass as not worn.
  const auto wornRows = [this] {
    std::vector<int> rows;
    for (int row = 0; row < 6; ++row) {
      const std::string& caption =
          Part<engine::Text>("Screens/UpgradeScreen/EquipmentPage/Item" + std::to_string(row) + "/EquipButton/Text").text;
      if (caption == "Equipped") rows.push_back(row);
      else EXPECT_EQ(caption, "Equip") << "row " << row;
    }
    return rows;
  };
  EXPECT_EQ(wornRows(), (std::vector<int>{0, 1}));  // sword and plate on a first start
  weapons.equippedWeaponType = WeaponType::Bow;
  armors.equippedArmorType = ArmorType::Cloth;
  // The captions follow during a frame, so one step is needed after the worn types change.
  engine.Step();
  // Weapons and armor share the six rows: the bow is row 2 and the cloth armor row 5, and the
  // marks on rows 0 and 1 must be gone.
  EXPECT_EQ(wornRows(), (std::vector<int>{2, 5}));
  weapons.equippedWeaponType = WeaponType::Staff;
  engine.Step();
  // Only the weapon changed, so its mark moves from row 2 to row 4 while the armor's stays on row
  // 5.
  EXPECT_EQ(wornRows(), (std::vector<int>{4, 5}));
}
