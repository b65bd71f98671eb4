#include "app/screens/AdsPopupLayout.hpp"

#include <memory>
#include <string>

#include "app/screens/RewardedVideoCard.hpp"
#include "app/screens/WidgetKit.hpp"
#include "monetization/AdsPopupController.hpp"
#include "monetization/RewardedAdsButton.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/LocalizedText.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

const Color kCardShade = Color::FromBytes(0x10, 0x0e, 0x16);

constexpr Vector2 kPopupSize{460, 400};
constexpr Vector2 kButtonSize{150, 54};
constexpr float kButtonOffset = 90;

engine::Button& PopupButton(engine::Scene& scene, GameObject& window, const char* name, float x, const char* captionKey,
                            engine::WeakRef<LocalizedText>& caption) {
  LocalizedText* label = nullptr;
  engine::Button& button = CaptionButton(scene, window, name, x, kButtonSize, captionKey, true, label);
  caption = label;
  return button;
}

// Stays active, shown through its group, so that its texts follow the language like the frame's.
RewardedVideoCard& BuildVideoCard(engine::Scene& scene, GameObject& canvas) {
  GameObject& root = FullScreen(scene, canvas, "RewardedVideoCard");
  auto& card = root.AddComponent<RewardedVideoCard>();
  auto& group = root.AddComponent<engine::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  group.interactable = false;
  card.group = &group;
  root.AddComponent<engine::Image>().color = kCardShade;
  auto& cardButton = root.AddComponent<engine::Button>();
  cardButton.transition = engine::Selectable::Transition::None;
  cardButton.onClick.Subscribe([target = &card] { target->ClickCard(); });

  GameObject& title = Box(scene, root, "Title", {0.5f, 0.5f}, {0, 120}, {440, 60});
  Label(title, "adcard_title", 34, kGold, true, false);
  GameObject& seconds = Box(scene, root, "Countdown", {0.5f, 0.5f}, {0, 0}, {200, 140});
  auto& countdown = seconds.AddComponent<engine::Text>();
  countdown.fontSize = 96;
  countdown.color = kParchment;
  countdown.bold = true;
  countdown.raycastTarget = false;
  card.countdown = &countdown;

  GameObject& skip = Box(scene, root, "SkipButton", {1, 0}, {-100, 80}, kButtonSize);
  Framed(skip, Sprite(scene, "popup_button"), kButtonBorder);
  auto& skipButton = skip.AddComponent<engine::Button>();
  skipButton.onClick.Subscribe([target = &card] { target->Skip(); });
  GameObject& caption = FullScreen(scene, skip, "Text");
  Label(caption, "adcard_skip", 22, kParchment, true, false).textElement->wrap = false;
  card.skipButton = &skipButton;
  return card;
}

}  // namespace

AdsPopupLayout BuildAdsPopupLayout(engine::Scene& scene, GameObject& canvas) {
  AdsPopupLayout layout;
  GameObject& root = FullScreen(scene, canvas, "AdsPopup");
  root.tag = "AdsPopup";
  auto& view = root.AddComponent<engine::PopupView>();
  auto& controller = root.AddComponent<AdsPopupController>();

  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kPopupSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  GameObject& icon = Box(scene, window, "Icon", {0.5f, 1}, {0, 0}, {88, 88});
  auto& iconImage = icon.AddComponent<engine::Image>();
  iconImage.sprite = Sprite(scene, "popup_icon_ads");
  iconImage.preserveAspect = true;
  iconImage.raycastTarget = false;

  GameObject& title = Box(scene, window, "Title", {0.5f, 1}, {0, -72}, {kPopupSize.x - 48, 44});
  controller.titleLT = &Label(title, "adpop_title_death", 30, kGold, true);
  GameObject& message = Box(scene, window, "Message", {0.5f, 0.5f}, {0, 20}, {kPopupSize.x - 60, 170});
  controller.messageLT = &Label(message, "adpop_message_death", 21, kParchment, false);

  engine::Button& left =
      PopupButton(scene, window, "LeftButton", -kButtonOffset, "adpop_select_death_no", controller.selectLeftLT);
  left.onClick.Subscribe([target = &controller] { target->PopupBtnClick(0); });
  controller.leftButton = &left;

  engine::Button& right =
      PopupButton(scene, window, "RightButton", kButtonOffset, "adpop_select_death_yes", controller.selectRightLT);
  // The popup closes before the video shows.
  right.onClick.Subscribe([target = &controller] { target->PopupBtnClick(1); });
  right.gameObject().tag = RewardedAdsButton::TAG;
  controller.rightButton = &right;
  layout.adsButton = &right.gameObject().AddComponent<RewardedAdsButton>();

  root.SetActive(false);
  layout.videoCard = &BuildVideoCard(scene, canvas);
  layout.root = &root;
  layout.view = &view;
  layout.controller = &controller;
  layout.leftButton = &left;
  layout.rightButton = &right;
  return layout;
}
