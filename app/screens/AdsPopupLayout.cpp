/*
 * Builds the rewarded-video offer and the card that covers the canvas during a video, both hidden.
 * The offer is a popup whose two buttons report 0 or 1 to its controller, and the right one also
 * carries the component that deals with the ad. The card has a controller of its own, which is
 * handed the ring, countdown, skip button and group it works with. The two hide differently: the
 * popup's object is inactive, while the card's stays active behind a transparent group. The
 * returned layout only points at parts that live in the scene.
 */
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
constexpr Vector2 kCardSize{440, 560};
constexpr float kRing = 190;
const Color kRingTrack = Color::FromBytes(0x3a, 0x31, 0x44);
constexpr Vector2 kButtonSize{150, 54};
// Distance of each button from the middle. With a width of 150 they span -165 to -15 and 15 to
// 165, which leaves a gap of 30 and fits the 460 wide window.
constexpr float kButtonOffset = 90;

engine::Button& PopupButton(engine::Scene& scene, GameObject& window, const char* name, float x, const char* captionKey,
                            engine::WeakRef<LocalizedText>& caption) {
  // CaptionButton hands the label back through a plain pointer, so a local receives it before it
  // goes into the controller's weak reference.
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
  // All three settings are needed while the object stays active: alpha hides the card,
  // blocksRaycasts lets taps reach the screens below it, and interactable turns its buttons off.
  // Showing the card means reversing all three.
  group.alpha = 0;
  group.blocksRaycasts = false;
  group.interactable = false;
  card.group = &group;
  root.AddComponent<engine::Image>().color = kCardShade;
  // A button over the whole card, so that a tap outside the skip button goes to ClickCard. The
  // decorations inside turn their raycasts off so as not to catch it.
  auto& cardButton = root.AddComponent<engine::Button>();
  cardButton.transition = engine::Selectable::Transition::None;
  cardButton.onClick.Subscribe([target = &card] { target->ClickCard(); });

  // A window of the game's own: its frame, the ad's icon, a ring that empties with the seconds.
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kCardSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder).raycastTarget = false;
  GameObject& icon = Box(scene, window, "Icon", {0.5f, 1}, {0, 0}, {88, 88});
  auto& iconImage = icon.AddComponent<engine::Image>();
  iconImage.sprite = Sprite(scene, "popup_icon_ads");
  iconImage.preserveAspect = true;
  iconImage.raycastTarget = false;
  GameObject& title = Box(scene, window, "Title", {0.5f, 1}, {0, -76}, {kCardSize.x - 48, 48});
  Label(title, "adcard_title", 30, kGold, true, false);

  GameObject& dial = Box(scene, window, "Dial", {0.5f, 0.5f}, {0, 20}, {kRing, kRing});
  const auto disc = Sprite(scene, "ui_dial_disc");
  auto& track = dial.AddComponent<engine::Image>();
  track.sprite = disc;
  track.color = kRingTrack;
  track.raycastTarget = false;
  auto& ring = FullScreen(scene, dial, "Ring").AddComponent<engine::Image>();
  ring.sprite = disc;
  ring.color = kGold;
  // A radial fill that starts at the top, so lowering fillAmount sweeps the gold away and bares
  // the darker track behind it.
  ring.type = engine::Image::Type::Filled;
  ring.fillMethod = engine::Image::FillMethod::Radial360;
  ring.fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  ring.raycastTarget = false;
  card.ring = &ring;
  // Covers the middle of both discs in the card's shade and leaves a band (190 - 162) / 2 = 14
  // units wide. It has to be created after the ring to lie over it.
  auto& hole = Box(scene, dial, "Hole", {0.5f, 0.5f}, {0, 0}, {kRing - 28, kRing - 28}).AddComponent<engine::Image>();
  hole.sprite = disc;
  hole.color = kCardShade;
  hole.raycastTarget = false;
  GameObject& seconds = Box(scene, dial, "Countdown", {0.5f, 0.5f}, {0, 0}, {kRing - 40, kRing - 40});
  // A plain text instead of a localized label, as it shows only a number. It has no content here;
  // the card holds it for the countdown.
  auto& countdown = seconds.AddComponent<engine::Text>();
  countdown.fontSize = 72;
  countdown.color = kParchment;
  countdown.bold = true;
  countdown.raycastTarget = false;
  card.countdown = &countdown;
  GameObject& hint = Box(scene, window, "Hint", {0.5f, 0}, {0, 132}, {kCardSize.x - 60, 48});
  Label(hint, "adcard_hint", 17, kParchment, false, false);

  GameObject& skip = Box(scene, window, "SkipButton", {0.5f, 0}, {0, 62}, kButtonSize);
  // Unlike the window's frame this one keeps its raycasts, so a tap here reaches Skip and not the
  // card's button.
  Framed(skip, Sprite(scene, "popup_button"), kButtonBorder);
  auto& skipButton = skip.AddComponent<engine::Button>();
  skipButton.onClick.Subscribe([target = &card] { target->Skip(); });
  GameObject& caption = FullScreen(scene, skip, "Text");
  Outlined(*Label(caption, "adcard_skip", 22, kParchment, true, false).textElement.Get()).wrap = false;
  card.skipButton = &skipButton;
  return card;
}

}  // namespace

AdsPopupLayout BuildAdsPopupLayout(engine::Scene& scene, GameObject& canvas) {
  AdsPopupLayout layout;
  GameObject& root = FullScreen(scene, canvas, "AdsPopup");
  // The popup is found through this tag, so it must not change on its own.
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
  // This text and those below are the ones for the death offer. The controller keeps the labels,
  // so another offer can put its own keys in their place.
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
  // Added after the controller's subscription, so that a click handler of its own would come
  // second and the popup would already be closed.
  layout.adsButton = &right.gameObject().AddComponent<RewardedAdsButton>();

  // Switched off only after everything inside is built and wired.
  root.SetActive(false);
  // Placed beside the popup and not inside it, because the popup is closed by the time the video
  // plays and would hide a child with it.
  layout.videoCard = &BuildVideoCard(scene, canvas);
  layout.root = &root;
  layout.view = &view;
  layout.controller = &controller;
  layout.leftButton = &left;
  layout.rightButton = &right;
  return layout;
}
