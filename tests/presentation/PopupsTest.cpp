/*
 * Drives the popup, panel, guide, upgrade-tab and pager controllers through their public calls and
 * checks the state they leave on canvas objects. One fixture builds the popups layout on a canvas
 * and hands the system popup to the game manager, so tests open popups through SystemPopupOpen and
 * then read the controller's own texts, icons and buttons. The pager has a smaller fixture with a
 * bare canvas and no text or art. Time moves only when a test calls engine.Step, so checks on
 * fades and glides depend on how many steps came before. The managers publish themselves through
 * static instance pointers, which must be cleared after each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/PopupsLayout.hpp"
#include "core/Enums.hpp"
#include "gameflow/GameManager.hpp"
#include "items/InventoryManager.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/ShapeArt.hpp"
#include "platform/services/Services.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/GuideUIController.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/NestedScrollManager.hpp"
#include "presentation/SystemPopupController.hpp"
#include "presentation/UIPanelController.hpp"
#include "presentation/UpgradePanelController.hpp"
#include "tests/support/MainSceneHarness.hpp"

namespace fs = std::filesystem;
using engine::GameObject;
using Key = std::optional<std::string>;

namespace {

// Fills in little beyond the name, because the tests tell sprites apart by name alone and never
// look at a picture.
std::shared_ptr<const engine::Sprite> NamedSprite(const std::string& name) {
  return std::make_shared<engine::Sprite>(engine::Sprite{name, nullptr, {}, {}, 100});
}

// The real popups and guide built on a canvas, with the shipped text tables and art.
struct PopupsFixture : ::testing::Test {
  // Declared first and so destroyed last: the layout and the manager pointers below refer to
  // objects living in this engine's scene.
  engine::Engine engine;
  fs::path data = testsupport::FreshDataFolder("sealkeep_popups");
  GameManager* gameManager = nullptr;
  LocalizationManager* localization = nullptr;
  PopupsLayout layout;

  // Assets and art come first, then an empty scene, then the managers, then the layout. The scene
  // is loaded and stepped before anything calls scene(), which dereferences the active scene
  // without a check.
  void SetUp() override {
    testsupport::UsePackagedAssets(engine, data);
    engine::ShapeArt::Load(fs::path(SEALKEEP_SOURCE_ASSETS) / "art/ui/popups.json").Build(engine.Render());
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();

    localization = &scene().CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    localization->LoadLocalizedText(Language::English);
    gameManager = &scene().CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& canvas = scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    layout = BuildPopupsLayout(scene(), canvas);
    // The game manager gets the popup by hand here; without these two links SystemPopupOpen would
    // have no popup from this layout to work on.
    gameManager->systemPopup = layout.systemPopup;
    gameManager->systemPopupController = layout.systemPopupController;
    // Gives the components added above one frame before a test body uses them.
    engine.Step();
  }
  // The static pointers outlive the fixture, whose engine dies with each test. Left set, they
  // would point the next test at destroyed objects. InventoryManager is reset too, although just
  // one test creates it.
  void TearDown() override {
    GameManager::instance = nullptr;
    LocalizationManager::instance = nullptr;
    InventoryManager::instance = nullptr;
  }

  engine::Scene& scene() { return *engine.scenes.ActiveScene(); }
  SystemPopupController& popup() { return *layout.systemPopupController; }
  std::string Message() { return popup().messageLT->textElement->text; }

  // Sets the selected language as well as loading its table, so that both agree when the message
  // is composed. The count passed in is of rebirths already done, and the popup names the one
  // after it: 2 gives "Your 3rd rebirth".
  void OpenRebirth(Language language, int rebirthCount) {
    localization->selectedLanguage = language;
    localization->LoadLocalizedText(language);
    gameManager->gameData.RebirthCount = rebirthCount;
    gameManager->SystemPopupOpen(PopupType::Rebirth, PopupIcon::Skull, "syspop_title_rebirth", "syspop_message_rebirth",
                                 std::nullopt, "syspop_select_rebirth_ok", std::nullopt, [](int) {});
  }

  /// Four screens and their tab buttons, each button with the children the switcher drives.
  UIPanelController& BuildPanels() {
    GameObject& root = scene().CreateObject("Panels");
    auto& panels = root.AddComponent<UIPanelController>();
    // Pointers to members, kept in the same order in both arrays, so one index picks a screen and
    // its tab. That index is also the panel index the switching test expects to see selected.
    const std::array screens = {&UIPanelController::skillCanvasGroup, &UIPanelController::upgradeCanvasGroup,
                                &UIPanelController::combinationCanvasGroup, &UIPanelController::rareItemCanvasGroup};
    const std::array tabs = {&UIPanelController::skillPanelBtn, &UIPanelController::upgradePanelBtn,
                             &UIPanelController::combinationPanelBtn, &UIPanelController::rareItemPanelBtn};
    for (size_t i = 0; i < 4; ++i) {
      panels.*screens[i] = &scene().CreateObject("Screen", &root).AddComponent<engine::CanvasGroup>();
      GameObject& tab = scene().CreateObject("Tab", &root);
      tab.AddComponent<engine::Image>();
      panels.*tabs[i] = &tab.AddComponent<engine::Button>();
      // Each child's sprite is named after the child, so a tab's own image later reveals by its
      // sprite name which child it was copied from.
      for (const char* child : {"CoverImage", "SelectedImage", "FrameImg", "SelectedFrameImg"}) {
        scene().CreateObject(child, &tab).AddComponent<engine::Image>().sprite = NamedSprite(child);
      }
    }
    // The guide is never given the panels directly; this link through the game manager is the one
    // the fixture provides.
    gameManager->uIPanelController = &panels;
    return panels;
  }
};

// The English cases centre on the teens: 11, 12, 13, 111 and 112 take "th" although they end in 1,
// 2 or 3, while 21 and 101 go back to "st". Korean gets the bare number, since the suffix belongs
// to the message text.
TEST(SystemPopupOrdinal, NamesTheComingRebirthInEachLanguage) {
  const struct {
    int number;
    const char* english;
  } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {10, "10th"},   {11, "11th"},   {12, "12th"},
               {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"}, {112, "112th"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SystemPopupController::RebirthOrdinal(c.number, Language::English), c.english);
    EXPECT_EQ(SystemPopupController::RebirthOrdinal(c.number, Language::Korean), std::to_string(c.number));
  }
  // A language value outside the two handled ones yields "#", the same character the rebirth
  // message uses as its mark, so replacing the mark would change nothing.
  EXPECT_EQ(SystemPopupController::RebirthOrdinal(5, static_cast<Language>(2)), "#");
}

TEST_F(PopupsFixture, RebirthMessageShowsTheNextRebirthInPlaceOfTheMark) {
  const struct {
    Language language;
    int rebirthCount;
    const char* shown;
  } cases[] = {{Language::English, 0, "Your 1st rebirth"},
               {Language::English, 2, "Your 3rd rebirth"},
               {Language::English, 20, "Your 21st rebirth"},
               {Language::Korean, 0, "1번째"},
               {Language::Korean, 11, "12번째"}};
  // All cases reuse one popup, so each opening must start again from the table's text with its
  // mark; reusing the previous message would keep the old number.
  for (const auto& c : cases) {
    OpenRebirth(c.language, c.rebirthCount);
    EXPECT_NE(Message().find(c.shown), std::string::npos) << Message();
    EXPECT_EQ(Message().find('#'), std::string::npos) << Message();
  }
  // The icon left by the last opening, which asked for the skull like the others.
  EXPECT_EQ(popup().icon->sprite->name, "popup_icon_skull");
  // A wrong size ends the test here, as the loop below would pass on an empty array.
  ASSERT_EQ(popup().iconSpriteArr.size(), 6u);
  for (const auto& sprite : popup().iconSpriteArr) EXPECT_TRUE(sprite);
}

TEST_F(PopupsFixture, OnlyTheButtonsWithAKeyShowAndEachReportsItsIndex) {
  const struct {
    Key left, center, right;
  } cases[] = {
      {std::nullopt, "syspop_select_firstexe_ok", std::nullopt},
      {"syspop_select_quit_yes", std::nullopt, "syspop_select_quit_no"},
      {"syspop_select_left", "syspop_select_center", "syspop_select_right"},
  };
  for (const auto& c : cases) {
    const std::array<const Key*, 3> keys = {&c.left, &c.center, &c.right};
    // Pressing a button closes the popup, so it is opened afresh for every button that can be
    // pressed: one, two and three openings for the three cases. Hidden buttons are skipped.
    for (int pressed = 0; pressed < 3; ++pressed) {
      if (!*keys[static_cast<size_t>(pressed)]) continue;
      std::vector<int> reported;
      // The list is new for each opening, so comparing it with a single element proves both the
      // index and that the callback ran exactly once.
      gameManager->SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title", "syspop_message", c.left,
                                   c.center, c.right, [&reported](int btnIdx) { reported.push_back(btnIdx); });
      const std::array<engine::Button*, 3> buttons = {popup().leftButton.Get(), popup().centerButton.Get(),
                                                      popup().rightButton.Get()};
      for (size_t i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->gameObject().activeSelf(), keys[i]->has_value()) << i;
      ASSERT_TRUE(layout.systemPopup->isVisible());

      buttons[static_cast<size_t>(pressed)]->onClick.Invoke();
      EXPECT_EQ(reported, std::vector<int>{pressed});
      // The popup stops counting as visible at the press itself, while its object is checked for
      // being inactive only after 30 frames, which leaves room for a closing animation.
      EXPECT_FALSE(layout.systemPopup->isVisible());
      for (int frame = 0; frame < 30; ++frame) engine.Step();
      EXPECT_FALSE(layout.systemPopupObject->activeSelf());
    }
  }
  // Read after the last case, the only one that gives all three buttons a key, and so shows the
  // table's text and not the key itself.
  EXPECT_EQ(popup().selectCenterLT->textElement->text, "Center");
}

// A null callback is reported as an error but does not stop the popup from opening or its button
// from closing it. The capture must exist before the popup opens, or the error would be missed.
TEST_F(PopupsFixture, APopupWithoutACallbackIsLoggedAndItsButtonsReportToNoOne) {
  engine::LogCapture log;
  gameManager->SystemPopupOpen(PopupType::None, PopupIcon::X, "syspop_title", "syspop_message", std::nullopt, "ok",
                               std::nullopt, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "델리게이트 함수가 전달되지 않았음"));
  popup().centerButton->onClick.Invoke();
  EXPECT_FALSE(layout.systemPopup->isVisible());
}

TEST_F(PopupsFixture, TheDailyGiftFadesItsSealStoneInWhileOtherPopupsHideIt) {
  gameManager->SystemPopupOpen(PopupType::FirstEXE, PopupIcon::Information, "syspop_title_firstexe",
                               "syspop_message_firstexe", std::nullopt, "syspop_select_firstexe_ok", std::nullopt,
                               [](int) {});
  engine::Image& gift = *popup().sealStoneImg;
  // Partway through, the stone is still well over its final size and partly faded in; after 150
  // frames in all it has settled at scale 1 and full opacity.
  for (int frame = 0; frame < 60; ++frame) engine.Step();
  EXPECT_GT(gift.gameObject().transform.localScale.x, 1.4f);
  EXPECT_GT(gift.color.a, 0.3f);
  for (int frame = 0; frame < 90; ++frame) engine.Step();
  EXPECT_NEAR(gift.gameObject().transform.localScale.x, 1.0f, 1e-3f);
  EXPECT_NEAR(gift.color.a, 1.0f, 1e-3f);

  // Opened over the gift popup without closing it first, so the new opening itself has to clear
  // the stone's alpha.
  gameManager->SystemPopupOpen(PopupType::None, PopupIcon::Question, "syspop_title", "syspop_message", std::nullopt,
                               "ok", std::nullopt, [](int) {});
  for (int frame = 0; frame < 10; ++frame) engine.Step();
  EXPECT_EQ(gift.color.a, 0.0f);
}

TEST_F(PopupsFixture, LeavingTheCombinationScreenEmptiesTheMixerAndEnteringItKeepsIt) {
  auto& inventory = scene().CreateObject("InventoryManager").AddComponent<InventoryManager>();
  UIPanelController& panels = BuildPanels();
  engine.Step();
  const struct {
    int panelIdx;
    bool cleared;
  } cases[] = {{0, true}, {1, true}, {2, false}, {3, true}, {4, true}};
  // Each round enters the combination screen first and only then sets the quantity to 5, so a
  // change to -1 can only come from the second switch. For index 2 that switch selects the screen
  // already shown, and the 5 stays.
  for (const auto& c : cases) {
    panels.SwitchPanel(UIPanelController::COMBINATION_PANEL);
    inventory.mixMinQty = 5;
    panels.SwitchPanel(c.panelIdx);
    EXPECT_EQ(inventory.mixMinQty, c.cleared ? -1 : 5) << c.panelIdx;
    EXPECT_EQ(panels.currentPanelIdx, c.panelIdx);

    const std::array screens = {panels.skillCanvasGroup.Get(), panels.upgradeCanvasGroup.Get(),
                                panels.combinationCanvasGroup.Get(), panels.rareItemCanvasGroup.Get()};
    const std::array tabs = {panels.skillPanelBtn.Get(), panels.upgradePanelBtn.Get(), panels.combinationPanelBtn.Get(),
                             panels.rareItemPanelBtn.Get()};
    // Index 4 matches none of the four screens, so in that round every screen must be transparent
    // and every tab must have its unselected look.
    for (int i = 0; i < 4; ++i) {
      const bool selected = i == c.panelIdx;
      GameObject& tab = tabs[static_cast<size_t>(i)]->gameObject();
      EXPECT_EQ(screens[static_cast<size_t>(i)]->alpha, selected ? 1.0f : 0.0f) << c.panelIdx << " screen " << i;
      EXPECT_EQ(tab.Find("SelectedImage")->activeSelf(), selected);
      EXPECT_EQ(tab.Find("CoverImage")->activeSelf(), !selected);
      EXPECT_EQ(tab.GetComponent<engine::Image>()->sprite->name, selected ? "SelectedFrameImg" : "FrameImg");
    }
  }
}

TEST_F(PopupsFixture, TheGuideOpensOnThePageOfTheScreenOnDisplay) {
  UIPanelController& panels = BuildPanels();
  engine.Step();
  GuideUIController& guide = *layout.guideUIController;
  EXPECT_FALSE(guide.backgroundImg->activeSelf());
  // Ordered so that a position equals the page's Guide value; the rare item page sits at 4, where
  // the title check below looks for it.
  const std::array pages = {guide.guideDefaultCG.Get(),     guide.guideSkillCG.Get(),    guide.guideUpgradeCG.Get(),
                            guide.guideCombinationCG.Get(), guide.guideRareItemCG.Get(), guide.guideStatsCG.Get(),
                            guide.guideCurrencyItemCG.Get()};
  // A page counts as shown only if it is both opaque and catching input, so a half-switched page
  // is left out of the list.
  const auto shownPages = [&pages] {
    std::vector<int> shown;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->alpha == 1.0f && pages[i]->blocksRaycasts) shown.push_back(static_cast<int>(i));
    }
    return shown;
  };

  panels.SwitchPanel(UIPanelController::RARE_ITEM_PANEL);
  // Despite its name, this call opens the guide, on the page that matches the current panel.
  guide.InactivateDefault();
  EXPECT_TRUE(guide.backgroundImg->activeSelf());
  EXPECT_EQ(shownPages(), std::vector<int>{ToInt(Guide::RareItem)});
  engine.Step();
  EXPECT_EQ(pages[4]->gameObject().Find("Title")->GetComponent<engine::Text>()->text, "Rare Items");

  // Nine lies beyond the seven pages, 0 to 6: the background still opens, but no page is shown.
  guide.ActiveGuide(9);
  EXPECT_TRUE(guide.backgroundImg->activeSelf());
  EXPECT_TRUE(shownPages().empty());

  // The background doubles as the close button.
  guide.backgroundImg->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(guide.backgroundImg->activeSelf());
}

TEST_F(PopupsFixture, AnUpgradeTabShowsItsPageAndSelectedLookAndLeavesInteractabilityAlone) {
  GameObject& root = scene().CreateObject("UpgradePanel");
  auto& tabs = root.AddComponent<UpgradePanelController>();
  for (int i = 0; i < 3; ++i) {
    auto& page = scene().CreateObject("Page", &root).AddComponent<engine::CanvasGroup>();
    // The middle page starts non-interactable and the others interactable, so a click that wrote
    // this flag in either direction would show up below.
    page.interactable = i != 1;
    tabs.Tab.push_back(&page);
    tabs.TabBtnImage.push_back(&scene().CreateObject("TabButton", &root).AddComponent<engine::Image>());
    tabs.IdleSprite.push_back(NamedSprite("idle" + std::to_string(i)));
    tabs.SelectSprite.push_back(NamedSprite("select" + std::to_string(i)));
  }
  // The first tab is selected by this frame alone, without a click.
  engine.Step();
  EXPECT_EQ(tabs.Tab[0]->alpha, 1.0f);

  tabs.TabClick(UpgradePanelController::EQUIPMENT_TAB);
  for (size_t i = 0; i < 3; ++i) {
    const bool selected = i == 1;
    EXPECT_EQ(tabs.Tab[i]->alpha, selected ? 1.0f : 0.0f) << i;
    EXPECT_EQ(tabs.Tab[i]->blocksRaycasts, selected) << i;
    EXPECT_EQ(tabs.Tab[i]->interactable, i != 1) << i;
    EXPECT_EQ(tabs.TabBtnImage[i]->sprite->name, (selected ? "select" : "idle") + std::to_string(i)) << i;
  }
}

// Builds the pager's widgets by hand: a scrollbar, a slider, and a button, icon, image and page
// for each slot. It creates none of the managers with static instances, so it needs no teardown.
struct PagerFixture : ::testing::Test {
  engine::Engine engine;
  NestedScrollManager* pager = nullptr;

  void SetUp() override {
    engine.scenes.Register("test", [](engine::Scene&) {});
    engine.scenes.LoadScene("test");
    engine.Step();
    engine::Scene& scene = *engine.scenes.ActiveScene();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    pager = &canvas.AddComponent<NestedScrollManager>();
    pager->scrollbarHorizontal = &scene.CreateObject("Scrollbar", &canvas).AddComponent<engine::Scrollbar>();
    pager->bottomTabSlider = &scene.CreateObject("Slider", &canvas).AddComponent<engine::Slider>();
    for (size_t i = 0; i < NestedScrollManager::SIZE; ++i) {
      pager->bottomBtnRectTfArr[i] = &scene.CreateObject("Button", &canvas).AddComponent<engine::RectTransform>();
      GameObject& iconText = scene.CreateObject("IconText", &canvas);
      pager->bottomIconTextRectTfArr[i] = &iconText.AddComponent<engine::RectTransform>();
      pager->bottomImgRectTfArr[i] = &scene.CreateObject("Image", &iconText).AddComponent<engine::RectTransform>();
      // Must be created after the image, so that it becomes child 1, the child whose active state
      // the test checks.
      scene.CreateObject("Label", &iconText);
      pager->contentCanvasGroupsArr[i] = &scene.CreateObject("Page", &canvas).AddComponent<engine::CanvasGroup>();
    }
    engine.Step();
  }
  float Scroll() const { return pager->scrollbarHorizontal->value(); }
};

// Four pages spread evenly over 0 to 1 stand at 0, 1/3, 2/3 and 1. Each frame covers a tenth of
// what is left, so from 0 to 1 the scroll reads 0.1, then 0.1 + 0.9 / 10 = 0.19.
TEST_F(PagerFixture, ATabGlidesThePagerATenthOfTheRemainingWayEachFrame) {
  EXPECT_FLOAT_EQ(pager->pos[1], 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(pager->pos[3], 1.0f);
  pager->TabClick(3);
  engine.Step();
  EXPECT_NEAR(Scroll(), 0.1f, 1e-5f);
  for (size_t i = 0; i < NestedScrollManager::SIZE; ++i) {
    // The selected button is twice as wide as the others, and it takes this width in the first
    // frame instead of gliding to it.
    EXPECT_EQ(pager->bottomBtnRectTfArr[i]->sizeDelta.x, i == 3 ? 120.0f : 60.0f) << i;
    EXPECT_EQ(pager->contentCanvasGroupsArr[i]->alpha, i == 3 ? 1.0f : 0.0f) << i;
    EXPECT_EQ(pager->bottomIconTextRectTfArr[i]->gameObject().Child(1)->activeSelf(), i == 3) << i;
  }
  engine.Step();
  EXPECT_NEAR(Scroll(), 0.19f, 1e-5f);
  // The slider trails the scrollbar by one frame: it shows 0.1 while the scrollbar is already at
  // 0.19.
  EXPECT_NEAR(pager->bottomTabSlider->value(), 0.1f, 1e-5f);
  // After 62 frames in all the gap is 0.9 to the power 62, about 0.0015, so the scroll is past
  // 0.99 without having to reach 1 exactly.
  for (int frame = 0; frame < 60; ++frame) engine.Step();
  EXPECT_GT(Scroll(), 0.99f);
  EXPECT_GT(pager->bottomImgRectTfArr[3]->gameObject().transform.localScale.x, 1.39f);
  EXPECT_NEAR(pager->bottomIconTextRectTfArr[3]->anchoredPosition.y, 52.0f, 0.01f);
  EXPECT_EQ(pager->bottomIconTextRectTfArr[0]->anchoredPosition.y, pager->bottomBtnRectTfArr[0]->anchoredPosition.y);

  pager->TabClick(1);
  // Gliding back covers 2/3, and 80 frames shrink that to about 0.00015, well inside the
  // tolerance.
  for (int frame = 0; frame < 80; ++frame) engine.Step();
  EXPECT_NEAR(Scroll(), 1.0f / 3.0f, 1e-3f);
}

}  // namespace
