/*
 * Builds two overlays that start hidden, the system popup and the guide window, and wires their
 * widgets into the controllers that run them. Each builder creates a full-canvas root with its
 * controller, fills in the children, hides the result and records the pointers in PopupsLayout.
 * The popup is hidden by deactivating its root; the guide keeps its root active and hides its
 * background and page groups instead. Taps go back to the controllers through lambdas holding
 * plain pointers, so a controller must live as long as its buttons.
 */
#include "app/screens/PopupsLayout.hpp"

#include <array>
#include <memory>
#include <string>

#include "app/screens/WidgetKit.hpp"
#include "core/Enums.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/GuideUIController.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SystemPopupController.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

const Color kGuideDim{0, 0, 0, 0.7f};

constexpr Vector2 kPopupSize{460, 400};
constexpr Vector2 kButtonSize{124, 54};
// Centre to centre, which leaves a gap of 12. Three buttons span 2 * 136 + 124 = 396, so 32 stay
// free on either side of the 460 wide window.
constexpr float kButtonSpacing = 136;
constexpr Vector2 kGuideSize{480, 440};

// The icon sprites in PopupIcon order.
constexpr std::array<const char*, 6> kIconSprites = {
    "popup_icon_quest", "popup_icon_x",     "popup_icon_question",
    "popup_icon_ads",   "popup_icon_skull", "popup_icon_information",
};

struct GuidePage {
  Guide guide;
  const char* name;
  const char* keyStem;
};
constexpr std::array<GuidePage, 7> kGuidePages = {{
    {Guide::Default, "GuideDefault", "default"},
    {Guide::Skill, "GuideSkill", "skill"},
    {Guide::Upgrade, "GuideUpgrade", "upgrade"},
    {Guide::Combination, "GuideCombination", "combination"},
    {Guide::RareItem, "GuideRareItem", "rareitem"},
    {Guide::Stats, "GuideStats", "stats"},
    {Guide::CurrencyItem, "GuideCurrencyItem", "currencyitem"},
}};

void BuildSystemPopup(engine::Scene& scene, GameObject& canvas, PopupsLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "SystemPopup");
  root.tag = "SystemPopup";
  auto& view = root.AddComponent<engine::PopupView>();
  auto& controller = root.AddComponent<SystemPopupController>();

  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kPopupSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  // Centred on the window's top edge, so half of its 88 units stand out above the frame.
  GameObject& icon = Box(scene, window, "Icon", {0.5f, 1}, {0, 0}, {88, 88});
  auto& iconImage = icon.AddComponent<engine::Image>();
  iconImage.preserveAspect = true;
  controller.icon = &iconImage;
  for (const char* name : kIconSprites) controller.iconSpriteArr.push_back(Sprite(scene, name));

  GameObject& title = Box(scene, window, "Title", {0.5f, 1}, {0, -72}, {kPopupSize.x - 48, 44});
  controller.titleLT = &Label(title, "syspop_title", 30, kGold, true);
  GameObject& message = Box(scene, window, "Message", {0.5f, 0.5f}, {0, 20}, {kPopupSize.x - 60, 170});
  controller.messageLT = &Label(message, "syspop_message", 21, kParchment, false);

  GameObject& gift = Box(scene, window, "SealStone", {0.5f, 0}, {0, 130}, {72, 72});
  auto& giftImage = gift.AddComponent<engine::Image>();
  giftImage.sprite = Sprite(scene, "popup_gift");
  giftImage.preserveAspect = true;
  giftImage.raycastTarget = false;
  // Made invisible through alpha alone; the object itself stays active, so raising the alpha is
  // enough to show the picture.
  giftImage.color.a = 0;
  controller.sealStoneImg = &giftImage;

  // CaptionButton writes the new button's label here, so it has to be stored before the next pass
  // overwrites it.
  LocalizedText* caption = nullptr;
  // Pointers to members let one loop fill the controller's three button and label fields. The
  // order matters: the entry's index is what PopupBtnClick receives, 0 for left, 1 for center and
  // 2 for right.
  const struct {
    const char* name;
    float x;
    const char* key;
    engine::WeakRef<engine::Button> SystemPopupController::*button;
    engine::WeakRef<LocalizedText> SystemPopupController::*label;
  } buttons[] = {
      {"LeftButton", -kButtonSpacing, "syspop_select_left", &SystemPopupController::leftButton,
       &SystemPopupController::selectLeftLT},
      {"CenterButton", 0, "syspop_select_center", &SystemPopupController::centerButton,
       &SystemPopupController::selectCenterLT},
      {"RightButton", kButtonSpacing, "syspop_select_right", &SystemPopupController::rightButton,
       &SystemPopupController::selectRightLT},
  };
  for (int index = 0; index < 3; ++index) {
    const auto& entry = buttons[index];
    engine::Button& button = CaptionButton(scene, window, entry.name, entry.x, kButtonSize, entry.key, true, caption);
    button.onClick.Subscribe([target = &controller, index] { target->PopupBtnClick(index); });
    controller.*entry.button = &button;
    controller.*entry.label = caption;
  }

  root.SetActive(false);
  layout.systemPopupObject = &root;
  layout.systemPopup = &view;
  layout.systemPopupController = &controller;
}

engine::CanvasGroup& BuildGuidePage(engine::Scene& scene, GameObject& root, const GuidePage& page) {
  GameObject& object = Box(scene, root, page.name, {0.5f, 0.5f}, {0, 0}, kGuideSize);
  auto& group = object.AddComponent<engine::CanvasGroup>();
  // Taps fall through the page onto the background, which closes the guide.
  Framed(object, Sprite(scene, "popup_frame"), kFrameBorder).raycastTarget = false;
  // The skill page, for example, gets the keys guide_skill_title and guide_skill_body; the close
  // hint uses one key shared by the pages.
  const std::string stem = std::string("guide_") + page.keyStem;
  GameObject& title = Box(scene, object, "Title", {0.5f, 1}, {0, -56}, {kGuideSize.x - 48, 48});
  Label(title, stem + "_title", 32, kGold, true, false);
  GameObject& body = Box(scene, object, "Body", {0.5f, 0.5f}, {0, -14}, {kGuideSize.x - 72, 290});
  Label(body, stem + "_body", 22, kParchment, false, false).textElement->alignment = engine::TextAnchor::UpperLeft;
  GameObject& hint = Box(scene, object, "CloseHint", {0.5f, 0}, {0, 36}, {kGuideSize.x - 48, 32});
  Label(hint, "guide_close", 18, kGold, false, false);
  return group;
}

/// The keys and the controller's buttons, under every page; taps fall through it as through a page.
void BuildControlsPanel(engine::Scene& scene, GameObject& background) {
  // Centred 146 above the bottom and 196 high, the panel covers 48 to 244. On a 960 high canvas a
  // centred page of 440 starts at 260, so 16 stay free between them.
  GameObject& panel = Box(scene, background, "Controls", {0.5f, 0}, {0, 146}, {kGuideSize.x, 196});
  Framed(panel, Sprite(scene, "popup_frame"), kFrameBorder).raycastTarget = false;
  Label(Box(scene, panel, "Title", {0.5f, 1}, {0, -30}, {kGuideSize.x - 48, 28}), "guide_keys_title", 20, kGold, true,
        false);
  const std::array<const char*, 2> columns = {"guide_keys_keyboard", "guide_keys_controller"};
  for (size_t i = 0; i < columns.size(); ++i) {
    // Gives -106 and 106: two columns 206 wide with a gap of 6.
    const float x = (static_cast<float>(i) - 0.5f) * 212;
    GameObject& column = Box(scene, panel, i == 0 ? "Keyboard" : "Controller", {0.5f, 0}, {x, 78}, {206, 130});
    Label(column, columns[i], 14, kParchment, false, false).textElement->alignment = engine::TextAnchor::UpperLeft;
  }
}

void BuildGuideWindow(engine::Scene& scene, GameObject& canvas, PopupsLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "GuideWindow");
  auto& controller = root.AddComponent<GuideUIController>();

  // Created before the pages, so it lies beneath them and receives the taps they let through. The
  // controls panel is its child and appears and disappears with it.
  GameObject& background = FullScreen(scene, root, "Background");
  background.AddComponent<engine::Image>().color = kGuideDim;
  auto& close = background.AddComponent<engine::Button>();
  // None keeps the button from changing the look of its image, which is the dimming itself, when
  // pressed.
  close.transition = engine::Selectable::Transition::None;
  close.onClick.Subscribe([target = &controller] { target->InactivateAll(); });
  controller.backgroundImg = &background;
  BuildControlsPanel(scene, background);

  // Indexed by the numeric value of Guide, so the order here must match that enum; the order of
  // kGuidePages does not affect the lookup.
  const std::array<engine::WeakRef<engine::CanvasGroup> GuideUIController::*, 7> groups = {
      &GuideUIController::guideDefaultCG,      &GuideUIController::guideSkillCG,    &GuideUIController::guideUpgradeCG,
      &GuideUIController::guideCombinationCG,  &GuideUIController::guideRareItemCG, &GuideUIController::guideStatsCG,
      &GuideUIController::guideCurrencyItemCG,
  };
  for (const GuidePage& page : kGuidePages) {
    engine::CanvasGroup& group = BuildGuidePage(scene, root, page);
    group.SetShown(false);
    controller.*groups[static_cast<size_t>(ToInt(page.guide))] = &group;
  }
  background.SetActive(false);
  layout.guideWindow = &root;
  layout.guideUIController = &controller;
}

}  // namespace

// The guide goes first because later siblings draw on top, which keeps the system popup above an
// open guide.
PopupsLayout BuildPopupsLayout(engine::Scene& scene, engine::GameObject& canvas) {
  PopupsLayout layout;
  BuildGuideWindow(scene, canvas, layout);
  BuildSystemPopup(scene, canvas, layout);
  return layout;
}
