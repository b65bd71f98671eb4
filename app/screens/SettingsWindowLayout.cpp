/*
 * Builds the settings window, with its sound, language, display and cloud blocks and the credits
 * that open over it, and returns non-owning pointers to the parts. A settings controller on an
 * always-active holder receives the widgets in its fields and most of the events, while the volume
 * sliders talk to the sound manager directly and the cloud block has a controller of its own. The
 * controllers must exist before the builders that fill them. The window is hidden last, and the
 * holder around it stays active.
 */
#include "app/screens/SettingsWindowLayout.hpp"

#include <string>

#include "app/screens/WidgetKit.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PopupView.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/ToggleGroup.hpp"
#include "persistence/GPGSManager.hpp"
#include "persistence/GPGSSettingController.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SettingsWindowController.hpp"
#include "presentation/SoundManager.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

constexpr Vector2 kWindowSize{480, 884};
// The columns of a sound row. With the sizes used below, the mute button spans -206 to -146, a
// label -132 to -32 and the slider -14 to 210, so nothing overlaps.
constexpr float kIconX = -176;
constexpr float kLabelX = -82;
constexpr float kSliderX = 98;
constexpr Vector2 kSliderSize{224, 30};
constexpr Vector2 kIconButtonSize{60, 60};
constexpr Vector2 kChoiceSize{196, 56};
constexpr Vector2 kCreditsSize{440, 620};
const Color kSection = Color::FromBytes(0xb8, 0xa8, 0x88);
const Color kRule = Color::FromBytes(0x8a, 0x5a, 0x1e, 0x90);
const Color kCover{0, 0, 0, 0.8f};

/// A row's centre, measured down from the window's top.
Vector2 Row(float x, float fromTop) { return {x, -fromTop}; }

// Adds a sprite that keeps its proportions and ignores raycasts, so a picture laid over a button
// or toggle does not take the tap meant for it.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Writes a left-aligned heading and a thin line below it. For a heading at 104 the text box ends
// at 119 and the line is centred at 122. The line's object is named after the heading with "Rule"
// added.
void SectionHeading(engine::Scene& scene, GameObject& window, const char* name, const char* key, float fromTop) {
  GameObject& heading = Box(scene, window, name, {0.5f, 1}, Row(0, fromTop), {kWindowSize.x - 64, 30});
  LocalizedText& label = Label(heading, key, 18, kSection, true, false);
  label.textElement->alignment = engine::TextAnchor::MiddleLeft;
  GameObject& rule = Box(scene, window, std::string(name) + "Rule", {0.5f, 1}, Row(0, fromTop + 18),
                         {kWindowSize.x - 64, 2});
  auto& line = rule.AddComponent<engine::Image>();
  line.color = kRule;
  line.raycastTarget = false;
}

// Places a row's caption with its centre at `x`. The text is left-aligned, so the visible start is
// x - width / 2, and a caller that changes the width has to move `x` to keep the column straight.
LocalizedText& RowLabel(engine::Scene& scene, GameObject& window, const char* name, const char* key, float x,
                        float fromTop, float width) {
  GameObject& object = Box(scene, window, name, {0.5f, 1}, Row(x, fromTop), {width, 40});
  LocalizedText& label = Label(object, key, 22, kParchment, true, false);
  label.textElement->alignment = engine::TextAnchor::MiddleLeft;
  label.textElement->wrap = false;
  return label;
}

/// A square button showing a speaker, which the controller swaps between sounding and muted.
engine::Button& MuteButton(engine::Scene& scene, GameObject& window, const char* name, float fromTop,
                           engine::WeakRef<engine::Image>& icon) {
  GameObject& object = Box(scene, window, name, {0.5f, 1}, Row(kIconX, fromTop), kIconButtonSize);
  Framed(object, Sprite(scene, "ui_icon_button"), kButtonBorder);
  auto& button = object.AddComponent<engine::Button>();
  GameObject& picture = FullScreen(scene, object, "Icon");
  engine::RectTransform::Of(picture).Stretch(10, 10, 10, 10);
  icon = &Picture(scene, picture, "ui_icon_volume_on");
  return button;
}

// Builds a slider from three layers: the framed track, the fill and the knob. `fill` refers to a
// controller field and receives the fill image, so its sprite can be changed later. No value is
// set and no listener is added here.
engine::Slider& VolumeSlider(engine::Scene& scene, GameObject& window, const char* name, float fromTop,
                             engine::WeakRef<engine::Image>& fill) {
  GameObject& object = Box(scene, window, name, {0.5f, 1}, Row(kSliderX, fromTop), kSliderSize);
  Framed(object, Sprite(scene, "ui_slider_track"), 11);
  auto& slider = object.AddComponent<engine::Slider>();
  slider.transition = engine::Selectable::Transition::None;
  // Taking the range from the sound manager means the slider reports volumes in the manager's own
  // units, with no conversion in the handlers.
  slider.minValue = SoundManager::MIN_VOL;
  slider.maxValue = SoundManager::MAX_VOL;

  GameObject& area = FullScreen(scene, object, "FillArea");
  // The inset of 2 keeps the track's rim visible around the fill.
  engine::RectTransform::Of(area).Stretch(2, 2, 2, 2);
  GameObject& bar = FullScreen(scene, area, "Fill");
  engine::Image& barImage = Framed(bar, Sprite(scene, "ui_slider_fill_green"), 11);
  barImage.raycastTarget = false;
  fill = &barImage;
  slider.fillRect = &engine::RectTransform::Of(bar);

  GameObject& handleArea = FullScreen(scene, object, "HandleArea");
  // Narrowed by 12 at each end, which leaves 224 - 24 = 200 units of travel and keeps the knob's
  // centre off the track's ends.
  engine::RectTransform::Of(handleArea).Stretch(12, 0, 12, 0);
  GameObject& handle = FullScreen(scene, handleArea, "Handle");
  auto& handleRect = engine::RectTransform::Of(handle);
  handleRect.sizeDelta = {40, 40};
  Picture(scene, handle, "ui_slider_knob");
  slider.handleRect = &handleRect;
  return slider;
}

/// A framed choice with a tick box at its left and a caption.
engine::Toggle& Choice(engine::Scene& scene, GameObject& window, const std::string& name, Vector2 offset,
                       Vector2 size, const char* key) {
  GameObject& object = Box(scene, window, name, {0.5f, 1}, offset, size);
  Framed(object, Sprite(scene, "popup_button"), kButtonBorder).color = Color{1, 1, 1, 0.9f};
  auto& toggle = object.AddComponent<engine::Toggle>();
  GameObject& box = Box(scene, object, "Box", {0, 0.5f}, {28, 0}, {36, 36});
  Picture(scene, box, "ui_check_box");
  GameObject& mark = FullScreen(scene, box, "Checkmark");
  toggle.graphic = &Picture(scene, mark, "ui_check_mark");
  GameObject& caption = FullScreen(scene, object, "Caption");
  // The tick box is centred at 28 and 36 wide, so it ends at 46; starting the caption at 54 leaves
  // 8 units between them.
  engine::RectTransform::Of(caption).Stretch(54, 0, 10, 0);
  LocalizedText& label = Label(caption, key, 20, kParchment, true, false);
  label.textElement->alignment = engine::TextAnchor::MiddleLeft;
  label.textElement->wrap = false;
  Outlined(*label.textElement.Get());
  return toggle;
}

// Builds three rows 72 units apart: master with a mute button only, then music and effects with a
// slider each. The helpers fill the controller's image fields as they go; the sliders and the
// sprites to swap are assigned afterwards.
void BuildSound(engine::Scene& scene, GameObject& window, SettingsWindowController& controller,
                SettingsWindowLayout& layout) {
  SectionHeading(scene, window, "SoundHeading", "settings_sound", 104);
  layout.masterToggle = &MuteButton(scene, window, "MasterToggle", 162, controller.masterVolumeToggleImg);
  // Moved right by 60 because this label is 220 wide instead of 100. Its left edge is -22 - 110 =
  // -132, the same as -82 - 50 for the two labels below. The extra width is free since this row
  // has no slider.
  RowLabel(scene, window, "MasterLabel", "settings_master", kLabelX + 60, 162, 220);
  layout.bgmToggle = &MuteButton(scene, window, "BGMToggle", 234, controller.bgmVolumeToggleImg);
  RowLabel(scene, window, "BGMLabel", "settings_bgm", kLabelX, 234, 100);
  layout.bgmSlider = &VolumeSlider(scene, window, "BGMSlider", 234, controller.bgmFillImg);
  layout.sfxToggle = &MuteButton(scene, window, "SFXToggle", 306, controller.sfxVolumeToggleImg);
  RowLabel(scene, window, "SFXLabel", "settings_sfx", kLabelX, 306, 100);
  layout.sfxSlider = &VolumeSlider(scene, window, "SFXSlider", 306, controller.sfxFillImg);

  controller.bgmVolumeSlider = layout.bgmSlider;
  controller.sfxVolumeSlider = layout.sfxSlider;
  controller.volumeOnIcon = Sprite(scene, "ui_icon_volume_on");
  controller.volumeOffIcon = Sprite(scene, "ui_icon_volume_off");
  controller.greenFillSprite = Sprite(scene, "ui_slider_fill_green");
  controller.blackFillSprite = Sprite(scene, "ui_slider_fill_black");
  layout.masterToggle->onClick.Subscribe([target = &controller] { target->MasterVolumeMuteToggle(); });
  layout.bgmToggle->onClick.Subscribe([target = &controller] { target->BGMVolumeMuteToggle(); });
  layout.sfxToggle->onClick.Subscribe([target = &controller] { target->SFXVolumeMuteToggle(); });
  // The manager is looked up at each change instead of being captured, so it may appear or be
  // replaced after the window is built. While there is none, moving the slider changes no volume.
  layout.bgmSlider->onValueChanged.Subscribe([](float v) {
    if (SoundManager::instance != nullptr) SoundManager::instance->BGMVolumeControl(v);
  });
  layout.sfxSlider->onValueChanged.Subscribe([](float v) {
    if (SoundManager::instance != nullptr) SoundManager::instance->SFXVolumeControl(v);
  });
}

void BuildLanguage(engine::Scene& scene, GameObject& window, SettingsWindowController& controller,
                   SettingsWindowLayout& layout) {
  SectionHeading(scene, window, "LanguageHeading", "settings_language", 372);
  GameObject& row = Box(scene, window, "LanguageToggles", {0.5f, 1}, Row(0, 426), {kWindowSize.x - 64, 60});
  auto& group = row.AddComponent<engine::ToggleGroup>();
  // The last digit of each name is its language's value.
  layout.englishToggle = &Choice(scene, row, "LanguageToggle0", {-104, -30}, kChoiceSize, "settings_english");
  layout.koreanToggle = &Choice(scene, row, "LanguageToggle1", {104, -30}, kChoiceSize, "settings_korean");
  for (engine::Toggle* toggle : {layout.englishToggle, layout.koreanToggle}) {
    toggle->group(&group);
    // Both toggles call the same method, which is told only whether the sender went on or off, not
    // which language it stands for. A switch can therefore arrive as two calls, one with false and
    // one with true.
    toggle->onValueChanged.Subscribe([target = &controller](bool on) { target->LanguageToggle(on); });
  }
  controller.toggleGroup = &group;
  controller.englishToggle = layout.englishToggle;
  controller.koreanToggle = layout.koreanToggle;
}

// Stacks three full-width switches. Only the colour-blind one is connected to the controller here;
// the fullscreen and away switches are just returned in the layout, for the caller to connect.
void BuildDisplay(engine::Scene& scene, GameObject& window, SettingsWindowController& controller,
                  SettingsWindowLayout& layout) {
  SectionHeading(scene, window, "DisplayHeading", "settings_display", 492);
  layout.colorBlindToggle =
      &Choice(scene, window, "ColorBlindToggle", Row(0, 546), {kWindowSize.x - 64, 56}, "settings_colorblind");
  GameObject& hint = Box(scene, window, "ColorBlindHint", {0.5f, 1}, Row(0, 588), {kWindowSize.x - 64, 24});
  Label(hint, "settings_colorblind_hint", 16, kSection, false, false);
  layout.colorBlindToggle->onValueChanged.Subscribe(
      [target = &controller](bool on) { target->ColorBlindAidToggle(on); });
  controller.colorBlindAidToggle = layout.colorBlindToggle;
  layout.fullscreenToggle =
      &Choice(scene, window, "FullscreenToggle", Row(0, 634), {kWindowSize.x - 64, 56}, "settings_fullscreen");
  layout.awayToggle = &Choice(scene, window, "AwayToggle", Row(0, 698), {kWindowSize.x - 64, 56}, "settings_away");
}

/// The credits: a dimming cover and a panel with the two figures bobbing between pulsing glows.
void BuildCredits(engine::Scene& scene, GameObject& root, SettingsWindowController& controller,
                  SettingsWindowLayout& layout) {
  // Child of the window's root and not of its panel, so the cover spans the screen and dims the
  // settings too.
  GameObject& cover = FullScreen(scene, root, "CreditCover");
  auto& coverImage = cover.AddComponent<engine::Image>();
  coverImage.color = kCover;
  auto& close = cover.AddComponent<engine::Button>();
  // The cover is a button only to catch taps, so it has no highlight or press effect.
  close.transition = engine::Selectable::Transition::None;
  close.onClick.Subscribe([target = &controller] { target->CloseCredit(); });
  layout.creditsCover = &close;
  controller.coverImg = &coverImage;

  GameObject& panel = Box(scene, root, "License", {0.5f, 0.5f}, {0, 0}, kCreditsSize);
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  // Taps fall through the panel onto the cover, which closes the credits.
  Framed(panel, Sprite(scene, "popup_frame"), kFrameBorder).raycastTarget = false;
  controller.licenseCanvasGroup = &group;
  Label(Box(scene, panel, "Title", {0.5f, 1}, {0, -52}, {kCreditsSize.x - 48, 44}), "credits_title", 30, kGold, true,
        false);

  // One entry per figure. The last four fields are pointers to controller members, which lets a
  // single loop fill the left and the right set. The `controller` field is the name of an
  // animation controller to look up, not the settings controller passed to this function.
  const struct {
    const char* name;
    float x;
    const char* sprite;
    const char* controller;
    engine::WeakRef<engine::RectTransform> SettingsWindowController::*glow;
    engine::WeakRef<engine::RectTransform> SettingsWindowController::*note;
    engine::WeakRef<engine::Image> SettingsWindowController::*figure;
    engine::WeakRef<engine::Animator> SettingsWindowController::*animator;
  } sides[] = {
      {"Character", -100, "hero_plate_body", "Credits_Character", &SettingsWindowController::bgImgA, &SettingsWindowController::noteImgL,
       &SettingsWindowController::characterSprite, &SettingsWindowController::characterAnimator},
      {"Enemy", 100, "enemy_slime_body", "Credits_Enemy", &SettingsWindowController::bgImgB, &SettingsWindowController::noteImgR,
       &SettingsWindowController::enemySprite, &SettingsWindowController::enemyAnimator},
  };
  for (const auto& side : sides) {
    const std::string name = side.name;
    GameObject& stage = Box(scene, panel, name + "Stage", {0.5f, 1}, {side.x, -170}, {150, 150});
    // Created before the figure, so the glow is drawn behind it.
    GameObject& glow = FullScreen(scene, stage, (name + "Glow").c_str());
    Picture(scene, glow, "ui_credits_glow");
    // The member access binds tighter than `.*`, so this reads as controller.*(side.glow) and
    // assigns the field chosen by the entry.
    controller.*side.glow = &engine::RectTransform::Of(glow);
    GameObject& figure = Box(scene, stage, name + "Figure", {0.5f, 0.5f}, {0, 0}, {110, 110});
    engine::Image& figureImage = Picture(scene, figure, side.sprite);
    // The figure starts fully transparent; the controller holds the image and can raise the alpha.
    figureImage.color.a = 0;
    // Mirrors the right-hand figure. The scale is set on the figure and not on its stage, so the
    // glow and the note are not flipped with it.
    if (side.x > 0) figure.transform.localScale = {-1, 1, 1};
    controller.*side.figure = &figureImage;
    // The figures' loops are authored clips; without them the figures only bob and glow.
    controller.*side.animator =
        &figure.AddComponent<engine::Animator>(scene.GetEngine().Animation().library.FindController(side.controller));
    (controller.*side.animator)->enabled(false);
    // The holder fixes the note's place at the outer top side of the stage, at -40 on the left and
    // 40 on the right. The note itself sits at zero inside it, so the controller can move it by
    // plain offsets without knowing which side it is on.
    GameObject& noteHolder = Box(scene, stage, name + "NoteHolder", {0.5f, 1}, {side.x > 0 ? 40.0f : -40.0f, 0},
                                 {32, 32});
    GameObject& note = Box(scene, noteHolder, name + "Note", {0.5f, 0.5f}, {0, 0}, {32, 32});
    Picture(scene, note, "ui_icon_note");
    controller.*side.note = &engine::RectTransform::Of(note);
  }

  GameObject& body = Box(scene, panel, "Body", {0.5f, 0.5f}, {0, -90}, {kCreditsSize.x - 64, 290});
  Label(body, "credits_body", 19, kParchment, false, false);
  Label(Box(scene, panel, "CloseHint", {0.5f, 0}, {0, 36}, {kCreditsSize.x - 48, 30}), "credits_close_hint", 17,
        kGold, false, false);
}

// A text without a LocalizedText component, for content written at run time. It starts empty,
// stays on one line and ignores raycasts.
engine::Text& PlainText(engine::Scene& scene, GameObject& parent, const char* name, Vector2 offset, Vector2 size,
                        float fontSize, Color color) {
  GameObject& object = Box(scene, parent, name, {0.5f, 0.5f}, offset, size);
  auto& text = object.AddComponent<engine::Text>();
  text.fontSize = fontSize;
  text.color = color;
  text.alignment = engine::TextAnchor::MiddleLeft;
  text.wrap = false;
  text.raycastTarget = false;
  return text;
}

/// The cloud copy: the service's icon, who is signed in, the save button and its result.
void BuildCloud(engine::Scene& scene, GameObject& block, SettingsWindowLayout& layout) {
  // Added to the block itself, which lies inside the window, so unlike the settings controller
  // this one is inactive while the window is closed.
  auto& controller = block.AddComponent<GPGSSettingController>();
  GameObject& icon = Box(scene, block, "CloudIcon", {0.5f, 0.5f}, {-186, 0}, {40, 32});
  controller.gpgsLoginIconImg = &Picture(scene, icon, "ui_icon_cloud");
  controller.loginResultText = &PlainText(scene, block, "LoginResultText", {-70, 10}, {180, 22}, 17, kParchment);
  engine::Text& result = PlainText(scene, block, "SaveResultText", {-70, -12}, {180, 20}, 15, kSection);
  // The tag makes this text findable by GPGSManager's constant, so the object must keep it even
  // though the controller also holds a direct reference.
  result.gameObject().tag = GPGSManager::SAVE_RESULT_TAG;
  controller.gpgsSaveResultText = &result;
  GameObject& button = Box(scene, block, "CloudSaveButton", {0.5f, 0.5f}, {128, 0}, {160, 44});
  engine::Image& frame = Framed(button, Sprite(scene, "popup_button"), kButtonBorder);
  // The disabled colour is applied to the target graphic, so the frame has to be assigned for the
  // button to look greyed out when it is not interactable.
  controller.gpgsSaveButton = &button.AddComponent<engine::Button>();
  // Plainly off while there is no cloud to save to.
  controller.gpgsSaveButton->targetGraphic = &frame;
  controller.gpgsSaveButton->colors.disabledColor = Color::FromBytes(120, 120, 120, 150);
  LocalizedText& caption = Label(FullScreen(scene, button, "Text"), "settings_cloud_save", 19, kParchment, true, false);
  caption.textElement->wrap = false;
  Outlined(*caption.textElement.Get());
  controller.gpgsSaveButton->onClick.Subscribe([target = &controller] { target->ClickSaveCloud(); });
  layout.cloudSaveButton = controller.gpgsSaveButton;
  layout.cloudController = &controller;
}

}  // namespace

SettingsWindowLayout BuildSettingsWindow(engine::Scene& scene, GameObject& canvas) {
  SettingsWindowLayout layout;
  // The controller stays awake while the window is closed: it loads the language at the start.
  GameObject& holder = FullScreen(scene, canvas, "Settings");
  auto& controller = holder.AddComponent<SettingsWindowController>();
  GameObject& root = FullScreen(scene, holder, "SettingsWindow");
  // The popup view goes on the inner root, so hiding it leaves the holder and its controller
  // running.
  auto& view = root.AddComponent<engine::PopupView>();
  layout.view = &view;
  layout.controller = &controller;

  GameObject& window = Box(scene, root, "Window", {0.5f, 0.5f}, {0, 0}, kWindowSize);
  Framed(window, Sprite(scene, "popup_frame"), kFrameBorder);
  view.panel = &engine::RectTransform::Of(window);
  Label(Box(scene, window, "Title", {0.5f, 1}, {0, -50}, {kWindowSize.x - 140, 48}), "settings_title", 32, kGold, true,
        false);
  GameObject& closeX = Box(scene, window, "CloseX", {1, 1}, {-46, -46}, {52, 52});
  Framed(closeX, Sprite(scene, "ui_icon_button"), kButtonBorder);
  Picture(scene, FullScreen(scene, closeX, "Icon"), "popup_icon_x");
  layout.closeButton = &closeX.AddComponent<engine::Button>();

  BuildSound(scene, window, controller, layout);
  BuildLanguage(scene, window, controller, layout);
  BuildDisplay(scene, window, controller, layout);
  layout.cloudBlock = &Box(scene, window, "CloudBlock", {0.5f, 1}, Row(0, 760), {kWindowSize.x - 64, 44});
  BuildCloud(scene, *layout.cloudBlock, layout);

  // CaptionButton needs somewhere to return the caption, but neither caption is used again, so one
  // variable serves both calls.
  LocalizedText* caption = nullptr;
  layout.creditsButton =
      &CaptionButton(scene, window, "CreditsButton", -108, {180, 56}, "settings_credits", false, caption);
  layout.firstStepsButton =
      &CaptionButton(scene, window, "FirstStepsButton", 108, {200, 56}, "settings_firststeps", false, caption);
  layout.creditsButton->onClick.Subscribe([target = &controller] { target->CreditBtnToggle(); });
  // The credits are closed before the window is hidden, so the next opening begins with the
  // settings themselves.
  layout.closeButton->onClick.Subscribe([target = &controller, popup = &view] {
    target->CloseCredit();
    popup->Hide();
  });

  // Comes after the window so the cover and the credits panel are later siblings and are drawn
  // above it.
  BuildCredits(scene, root, controller, layout);
  root.SetActive(false);
  return layout;
}
