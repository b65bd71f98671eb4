/*
 * Builds two hidden windows, a drawer for earning seal stones and a popup for spending them, and
 * returns non-owning pointers to their parts. The popup holds two modes in the same space, buying
 * and exchanging, each split into a body group and a button group that its controller can switch.
 * The builders write widgets straight into the controllers' fields and wire the clicks to
 * controller methods, so a controller must be added before its builder runs. Each window is
 * deactivated once it is complete.
 */
#include "app/screens/SealStoneLayout.hpp"

#include <memory>
#include <string>

#include "app/screens/WidgetKit.hpp"
#include "core/GameData.hpp"
#include "monetization/GetSealStoneController.hpp"
#include "monetization/SealStonePopupController.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "presentation/LocalizedText.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

// The alpha of 0xb0 is about 0.69, so the button frame still shows through the highlight.
const Color kSelected = Color::FromBytes(0xff, 0xd8, 0x70, 0xb0);

constexpr Vector2 kPopupSize{460, 480};
constexpr Vector2 kDrawerSize{460, 440};
constexpr Vector2 kButtonSize{124, 54};
constexpr Vector2 kToggleSize{88, 44};
// Distance of the two bottom buttons from the centre line. At 124 wide they span -152 to -28 and
// 28 to 152, leaving 56 units between them.
constexpr float kButtonSpacing = 90;
constexpr int kMultipliers[] = {1, 10, 100};

// The exchange's material pictures, by ItemIndex.
constexpr const char* kMaterialSprites[] = {
    "item_ruby",      "item_emerald",    "item_sapphire", "item_crystal",       "item_power_stone", "item_skill_stone",
    "item_red_orb",   "item_green_orb",  "item_blue_orb", "item_gem_fragment",  "item_mana_stone",
};

// Adds a sprite that keeps its proportions and lets taps through. The second part matters for
// icons placed on buttons, such as the one on the watch button, which would otherwise catch the
// tap in the button's place.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

/// A text shown by key. The popup's texts change only through its controller (`filled`); the
/// drawer's follow every table load.
LocalizedText& Label(GameObject& object, const std::string& key, float fontSize, Color color, bool filled) {
  // The fixed `false` is the bold flag; callers that want bold text set it on `textElement`
  // afterwards.
  return widget_kit::Label(object, key, fontSize, color, false, filled);
}

// Makes a framed button without a caption or a click handler; the caller adds both. Because this
// function shares its name with the engine's class, the type has to be written as engine::Button
// throughout this namespace.
engine::Button& Button(engine::Scene& scene, GameObject& parent, const char* name, Vector2 anchor, Vector2 offset,
                       Vector2 size) {
  GameObject& object = Box(scene, parent, name, anchor, offset, size);
  Framed(object, Sprite(scene, "popup_button"), kButtonBorder);
  return object.AddComponent<engine::Button>();
}

// A full-size child whose canvas group lets everything placed under it be faded or blocked
// together. Both modes use this, so they can overlap in one window.
engine::CanvasGroup& Group(GameObject& parent, engine::Scene& scene, const char* name) {
  return FullScreen(scene, parent, name).AddComponent<engine::CanvasGroup>();
}

void BuildStockLine(engine::Scene& scene, GameObject& window, SealStonePopupController& controller) {
  GameObject& title = Box(scene, window, "Title", {0.5f, 1}, {0, -52}, {kPopupSize.x - 48, 44});
  controller.titleLT = &Label(title, "sspop_title", 30, kGold, true);
  controller.titleLT->textElement->bold = true;
  GameObject& icon = Box(scene, window, "SealStoneIcon", {0.5f, 1}, {-96, -104}, {36, 36});
  Picture(scene, icon, "ui_icon_seal_stone");
  GameObject& stock = Box(scene, window, "Stock", {0.5f, 1}, {-10, -104}, {140, 36});
  controller.stockLT = &Label(stock, "sspop_stock", 20, kParchment, true);
  controller.stockCntText = &FixedText(Box(scene, window, "StockCount", {0.5f, 1}, {90, -104}, {90, 36}), "0", 22, kGold);
}

// Fills the purchase mode: a picture, what is bought and its cost side by side, then the question.
// Body and buttons are separate groups, both children of the window, so the controller can treat
// them independently.
void BuildBuyMode(engine::Scene& scene, GameObject& window, SealStonePopupController& controller,
                  SealStoneLayout& layout) {
  engine::CanvasGroup& body = Group(window, scene, "BuyBody");
  controller.buyCanvasGroup = &body;
  GameObject& picture = Box(scene, body.gameObject(), "Picture", {0.5f, 0.5f}, {0, 70}, {96, 96});
  Picture(scene, picture, "item_seal_stone");
  GameObject& what = Box(scene, body.gameObject(), "MiddleLeft", {0.5f, 0.5f}, {-100, -10}, {200, 40});
  controller.buyMiddleLeftLT = &Label(what, "sspop_btn_unlock", 21, kParchment, true);
  GameObject& cost = Box(scene, body.gameObject(), "MiddleRight", {0.5f, 0.5f}, {100, -10}, {200, 40});
  controller.buyMiddleRightLT = &Label(cost, "sspop_cost", 21, kGold, true);
  GameObject& question = Box(scene, body.gameObject(), "Bottom", {0.5f, 0.5f}, {0, -70}, {kPopupSize.x - 60, 40});
  controller.buyBottomLT = &Label(question, "sspop_buy", 21, kParchment, true);

  engine::CanvasGroup& buttons = Group(window, scene, "BuyButtons");
  controller.buyBtnCanvasGroup = &buttons;
  // CaptionButton hands back the caption through this variable. It is reused for both buttons, so
  // it has to be stored in the controller before the second call overwrites it.
  LocalizedText* caption = nullptr;
  layout.buyNoButton = &CaptionButton(scene, buttons.gameObject(), "NoButton", -kButtonSpacing, kButtonSize,
                                      "sspop_no", true, caption);
  controller.leftBuyBtnLT = caption;
  layout.buyYesButton = &CaptionButton(scene, buttons.gameObject(), "YesButton", kButtonSpacing, kButtonSize,
                                       "sspop_yes", true, caption);
  controller.rightBuyBtnLT = caption;
  // The argument tells the controller which button was pressed: 0 for no, 1 for yes. The exchange
  // buttons use the same convention.
  layout.buyNoButton->onClick.Subscribe([target = &controller] { target->BuyPopupBtnClick(0); });
  layout.buyYesButton->onClick.Subscribe([target = &controller] { target->BuyPopupBtnClick(1); });
}

// Builds one choice of the exchange row. The index sets both the multiplier and the position:
// (index - 1) * (88 + 12) puts x1 at -100, x10 at 0 and x100 at 100.
engine::Toggle& MultiplierToggle(engine::Scene& scene, GameObject& parent, engine::ToggleGroup& group, int index) {
  const int multiplier = kMultipliers[index];
  const std::string name = "Multiplier" + std::to_string(multiplier);
  GameObject& object = Box(scene, parent, name.c_str(), {0.5f, 0.5f},
                           {static_cast<float>(index - 1) * (kToggleSize.x + 12), -62}, kToggleSize);
  Framed(object, Sprite(scene, "popup_button"), kButtonBorder);
  auto& toggle = object.AddComponent<engine::Toggle>();
  // The mark is a tinted copy of the button frame over the whole toggle instead of a small tick.
  // It is created before the text so the text is drawn on top of it, and it ignores raycasts so
  // taps reach the toggle's own frame.
  GameObject& mark = FullScreen(scene, object, "Checkmark");
  engine::Image& markImage = Framed(mark, Sprite(scene, "popup_button"), kButtonBorder);
  markImage.color = kSelected;
  markImage.raycastTarget = false;
  toggle.graphic = &markImage;
  FixedText(FullScreen(scene, object, "Text"), "x" + std::to_string(multiplier), 20, kParchment);
  toggle.group(&group);
  return toggle;
}

void BuildExchangeMode(engine::Scene& scene, GameObject& window, SealStonePopupController& controller,
                       SealStoneLayout& layout) {
  engine::CanvasGroup& body = Group(window, scene, "ExchangeBody");
  GameObject& root = body.gameObject();
  controller.exchangeCanvasGroup = &body;
  Picture(scene, Box(scene, root, "SealStonePicture", {0.5f, 0.5f}, {-110, 76}, {72, 72}), "item_seal_stone");
  FixedText(Box(scene, root, "Arrow", {0.5f, 0.5f}, {0, 76}, {60, 40}), ">", 30, kGold);
  GameObject& icon = Box(scene, root, "CurrencyIcon", {0.5f, 0.5f}, {110, 76}, {72, 72});
  // Starts on the first material, which agrees with the "ruby" caption given to the received side
  // below.
  controller.currencyIcon = &Picture(scene, icon, kMaterialSprites[0]);
  // The sprites are pushed in table order, so a position in the controller's array is an
  // ItemIndex. Reordering or skipping an entry in the table would show the wrong material.
  for (const char* sprite : kMaterialSprites) controller.currencyIconSpriteArr.push_back(Sprite(scene, sprite));

  GameObject& paid = Box(scene, root, "MiddleLeft", {0.5f, 0.5f}, {-110, 20}, {200, 36});
  controller.exchangeMiddleLeftLT = &Label(paid, "seal_stone", 20, kParchment, true);
  GameObject& received = Box(scene, root, "MiddleRight", {0.5f, 0.5f}, {110, 20}, {200, 36});
  controller.exchangeMiddleRightLT = &Label(received, "ruby", 20, kGold, true);

  auto& group = Box(scene, root, "Multipliers", {0.5f, 0.5f}, {0, 0}, {kPopupSize.x, 60})
                    .AddComponent<engine::ToggleGroup>();
  for (int index = 0; index < 3; ++index) {
    engine::Toggle& toggle = MultiplierToggle(scene, group.gameObject(), group, index);
    // Going from x1 to x10 can report two changes, x1 turning off and x10 turning on. Only the
    // second one applies a multiplier, so the order in which they arrive does not matter. The
    // multiplier is captured by value, since the array is read while the loop runs.
    toggle.onValueChanged.Subscribe([target = &controller, multiplier = kMultipliers[index]](bool on) {
      if (on) target->ExchangeMultiplierApply(multiplier);
    });
    // The toggle is kept twice: the layout gives it to the caller, the controller uses it itself.
    layout.multiplierToggles[static_cast<size_t>(index)] = &toggle;
    controller.multiplierToggles[static_cast<size_t>(index)] = &toggle;
  }
  // Marks x1 as the starting choice without running the handler above, so ExchangeMultiplierApply
  // is not called during the build.
  layout.multiplierToggles[0]->SetIsOnWithoutNotify(true);

  GameObject& question = Box(scene, root, "Bottom", {0.5f, 0.5f}, {0, -120}, {kPopupSize.x - 60, 36});
  controller.exchangeBottomLT = &Label(question, "sspop_exchange", 21, kParchment, true);

  engine::CanvasGroup& buttons = Group(window, scene, "ExchangeButtons");
  controller.exchangeBtnCanvasGroup = &buttons;
  LocalizedText* caption = nullptr;
  layout.exchangeNoButton = &CaptionButton(scene, buttons.gameObject(), "NoButton", -kButtonSpacing, kButtonSize,
                                           "sspop_no", true, caption);
  controller.leftExchangeBtnLT = caption;
  // Built by hand because this button shows a seal-stone icon and a number instead of a localized
  // caption. The offset matches its neighbour's spacing, and "-1" is the starting cost text, in
  // step with the x1 choice.
  engine::Button& exchange =
      Button(scene, buttons.gameObject(), "ExchangeButton", {0.5f, 0}, {kButtonSpacing, 52}, kButtonSize);
  Picture(scene, Box(scene, exchange.gameObject(), "SealStoneIcon", {0.5f, 0.5f}, {-30, 0}, {32, 32}),
          "ui_icon_seal_stone");
  controller.rightExchangeBtnText =
      &FixedText(Box(scene, exchange.gameObject(), "Text", {0.5f, 0.5f}, {18, 0}, {64, 40}), "-1", 22, kParchment);
  layout.exchangeYesButton = &exchange;
  layout.exchangeNoButton->onClick.Subscribe([target = &controller] { target->ExchangePopupBtnClick(0); });
  exchange.onClick.Subscribe([target = &controller] { target->ExchangePopupBtnClick(1); });
}

// Assembles the popup around one controller shared by both modes. The stock line comes first and
// sits directly in the window, outside the mode groups, so switching modes leaves it in view.
void BuildPopup(engine::Scene& scene, GameObject& canvas, SealStoneLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "SealStonePopup");
  root.tag = "SealStonePopup";
  auto& view = root.AddComponent<engine::PopupView>();
  auto& controller = root.AddComponent<SealStonePopupController>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kPopupSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  BuildStockLine(scene, window, controller);
  BuildBuyMode(scene, window, controller, layout);
  BuildExchangeMode(scene, window, controller, layout);
  // Has to come after both mode builders, because only then are the controller's four canvas
  // groups assigned.
  controller.CanvasGropOff();

  root.SetActive(false);
  layout.popupObject = &root;
  layout.popup = &view;
  layout.popupController = &controller;
}

// A golden number in the drawer, placed from the window's top centre. `shown` is just the starting
// text; the callers keep the returned text in the controller.
engine::Text& Counter(engine::Scene& scene, GameObject& parent, const char* name, Vector2 offset, Vector2 size,
                      const char* shown) {
  return FixedText(Box(scene, parent, name, {0.5f, 1}, offset, size), shown, 24, kGold);
}

// Lays the drawer out from top to bottom: ads watched, the reward sum, the watch button, then the
// fragment exchange and the close button, which are anchored to the bottom edge.
void BuildDrawer(engine::Scene& scene, GameObject& canvas, SealStoneLayout& layout) {
  GameObject& root = FullScreen(scene, canvas, "SealStoneDrawer");
  auto& view = root.AddComponent<engine::PopupView>();
  auto& controller = root.AddComponent<GetSealStoneController>();
  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kDrawerSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);

  Label(Box(scene, window, "Title", {0.5f, 1}, {0, -52}, {kDrawerSize.x - 48, 44}), "ssdrawer_title", 30, kGold, false)
      .textElement->bold = true;

  Label(Box(scene, window, "AdCountCaption", {0.5f, 1}, {-60, -104}, {220, 36}), "ssdrawer_ad_count", 20, kParchment,
        false);
  // The count and its maximum are separate texts that read as one. The count is right-aligned and
  // ends at 72 + 20 = 92, and the maximum is left-aligned and starts at 126 - 30 = 96, so they
  // stay 4 units apart however many digits the count has.
  controller.watchADCntText01 = &Counter(scene, window, "AdCount", {72, -104}, {40, 36}, "1");
  controller.watchADCntText01->alignment = engine::TextAnchor::MiddleRight;
  FixedText(Box(scene, window, "AdCountMax", {0.5f, 1}, {126, -104}, {60, 36}), "/ " + std::to_string(MAX_AD_COUNT), 20,
        kParchment)
      .alignment = engine::TextAnchor::MiddleLeft;

  // The reward as a sum: 10 x the ad's ordinal = the seal stones paid.
  Picture(scene, Box(scene, window, "RewardIcon", {0.5f, 1}, {-150, -156}, {40, 40}), "ui_icon_seal_stone");
  // Base, factor and result are three separate texts, so the controller can change one without
  // rebuilding the line. The starting values agree with each other: 10 x 1 = 10.
  controller.rewardDefaultText = &Counter(scene, window, "RewardDefault", {-100, -156}, {48, 36}, "10");
  FixedText(Box(scene, window, "Times", {0.5f, 1}, {-60, -156}, {30, 36}), "x", 22, kParchment);
  controller.watchADCntText02 = &Counter(scene, window, "AdCountFactor", {-24, -156}, {40, 36}, "1");
  controller.rewardCalcResultText = &Counter(scene, window, "RewardResult", {44, -156}, {100, 36}, "= 10");

  engine::Button& watch = Button(scene, window, "WatchButton", {0.5f, 1}, {0, -214}, {220, 56});
  Picture(scene, Box(scene, watch.gameObject(), "Icon", {0, 0.5f}, {30, 0}, {40, 40}), "popup_icon_ads");
  Label(Box(scene, watch.gameObject(), "Text", {0.5f, 0.5f}, {18, 0}, {160, 44}), "ssdrawer_watch", 22, kParchment,
        false)
      .textElement->bold = true;
  // Only handed to the caller; no click handler is subscribed here, unlike the combine and close
  // buttons.
  layout.watchButton = &watch;

  Picture(scene, Box(scene, window, "FragmentIcon", {0.5f, 0}, {-170, 130}, {48, 48}), "item_gem_fragment");
  Label(Box(scene, window, "FragmentInfo", {0.5f, 0}, {-40, 130}, {200, 52}), "ssdrawer_combine_info", 18,
        kParchment, false);
  engine::Button& combine = Button(scene, window, "CombineButton", {0.5f, 0}, {140, 130}, {124, 52});
  Outlined(*Label(FullScreen(scene, combine.gameObject(), "Text"), "ssdrawer_combine", 21, kParchment, false)
                .textElement.Get())
      .bold = true;
  combine.onClick.Subscribe([target = &controller] { target->CombineGemFragmentBtnClick(); });
  layout.combineButton = &combine;

  engine::Button& close = Button(scene, window, "CloseButton", {0.5f, 0}, {0, 52}, kButtonSize);
  Outlined(*Label(FullScreen(scene, close.gameObject(), "Text"), "ssdrawer_close", 21, kParchment, false)
                .textElement.Get())
      .bold = true;
  // Closing goes straight to the view and does not involve the drawer's controller.
  close.onClick.Subscribe([target = &view] { target->Hide(); });
  layout.drawerCloseButton = &close;

  root.SetActive(false);
  layout.drawerObject = &root;
  layout.drawer = &view;
  layout.drawerController = &controller;
}

}  // namespace

SealStoneLayout BuildSealStoneLayout(engine::Scene& scene, engine::GameObject& canvas) {
  SealStoneLayout layout;
  // Built before the popup because later siblings on the canvas are drawn above earlier ones.
  // Swapping these two calls would put the drawer over the popup.
  BuildDrawer(scene, canvas, layout);
  BuildPopup(scene, canvas, layout);
  return layout;
}
