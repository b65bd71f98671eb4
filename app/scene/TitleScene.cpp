/*
 * Builds the title screen piece by piece: camera, sign-in manager, backdrop art and the trigger
 * that starts the loading. The loading canvas is not built directly; its builder is stored in
 * LoadingSceneUIController::resource and runs when that is called. Once the canvas exists, its
 * controller, the start button and LoadingLooks share the same widgets through pointers set in the
 * builder. LoadingLooks and the optional StartPresser poll those widgets every frame instead of
 * being told of changes, so the prompt's text and the button's state serve as their signals.
 */
#include "app/scene/TitleScene.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/screens/WidgetKit.hpp"
#include "gameflow/CameraResolution.hpp"
#include "gameflow/LoadingSceneUIController.hpp"
#include "gameflow/LoadingTrigger.hpp"
#include "gameflow/TruckController.hpp"
#include "persistence/GPGSManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/services/PlatformQuery.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace widget_kit;

// Used for both the camera's background and the backdrop image, so no seam shows where the
// backdrop does not reach.
const Color kNight = Color::FromBytes(0x0e, 0x0b, 0x14);
const Color kMuted = Color::FromBytes(0xb8, 0xa8, 0x88);
constexpr Vector2 kBarSize{400, 40};
// The level backdrops are drawn at 3:2, which the width of the title keeps.
constexpr Vector2 kDungeonSize{540, 360};
constexpr float kFadeHeight = 150;
// Where the backdrop's floor meets its wall, from the bottom of the screen.
constexpr float kFloorLine = 88;
// The bar and the prompt stand on the wall, above the cart's road.
constexpr float kBarFoot = 300;
constexpr float kStartFoot = 200;
constexpr float kTruckSeconds = 7.0f;

// Adds a decorative image. The aspect is kept, so the object's box is a limit and not a stretch,
// and taps pass through to whatever lies below.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

/// Checks for the start button each frame and presses it once it can be pressed.
class StartPresser : public engine::Component {
 public:
  // The instance and its button are looked up anew each frame, because this component may run
  // before the loading canvas is built.
  void Update() override {
    LoadingSceneUIController* screen = LoadingSceneUIController::instance;
    if (pressed_ || screen == nullptr || screen->startButton.Get() == nullptr) return;
    // The button is still enabled on the first frame, before the loading screen starts and
    // disables it; a press then would find no load to let through and be lost.
    if (!screen->op || !screen->startButton->interactable) return;
    // Set before the click is invoked, so that no later frame can press a second time.
    pressed_ = true;
    screen->startButton->onClick.Invoke();
  }

 private:
  bool pressed_ = false;
};

/// The loading screen's finish: the percentage over the bar while it fills, then a softly
/// breathing plate under the start prompt once the prompt is written.
class LoadingLooks : public engine::Component {
 public:
  // Wired by BuildLoadingUICanvas. Update skips the percentage unless both bar and percent are
  // set, and skips the plate if it is null; a null prompt counts as one not yet written.
  engine::Image* bar = nullptr;
  engine::Text* percent = nullptr;
  engine::Text* prompt = nullptr;
  engine::Image* plate = nullptr;

  void Update() override {
    // The prompt starts as an empty string, so its first text is the signal to swap the percentage
    // for the plate.
    const bool prompted = prompt != nullptr && !prompt->text.empty();
    if (percent != nullptr && bar != nullptr) {
      // Rounded down so that 100% appears only on a full bar: a fill of 0.999 shows 99%. The clamp
      // keeps a fill outside 0 to 1 from showing as a negative or three-digit overshoot.
      percent->text = std::to_string(static_cast<int>(std::floor(std::clamp(bar->fillAmount, 0.0f, 1.0f) * 100))) + "%";
      percent->color.a = prompted ? 0.0f : 1.0f;
    }
    if (plate != nullptr) {
      // Unscaled time keeps the plate breathing even if the game's time scale is changed.
      const auto breath = static_cast<float>(std::sin(GetEngine().time.unscaledTime * kBreathsPerSecond * 2 * kPi));
      // The sine runs from -1 to 1, so the alpha swings between 0.6 and 1.0 and the plate never
      // fades out under the prompt.
      plate->color.a = prompted ? 0.8f + 0.2f * breath : 0.0f;
    }
  }

 private:
  static constexpr double kBreathsPerSecond = 0.6;
  static constexpr double kPi = 3.14159265358979323846;
};

void AddCamera(engine::Scene& scene) {
  GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  object.transform.localPosition = {0, 0, -10};
  auto& camera = object.AddComponent<engine::Camera>();
  camera.backgroundColor = kNight;
  object.AddComponent<CameraResolution>();
}

/// The decorative cart crossing the foot of the title, with a puff where it hits the wall.
void AddTruck(engine::Scene& scene, GameObject& canvas) {
  // The height is the floor line plus half the cart's own height, 88 + 35 = 123, so that the cart
  // rides on the floor. The negative x starts it beyond the left edge.
  GameObject& truck = Box(scene, canvas, "Truck", {0, 0}, {-80, kFloorLine + 35}, {120, 70});
  auto& image = truck.AddComponent<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  auto& controller = truck.AddComponent<TruckController>();
  controller.blueTruckSprite = Sprite(scene, "title_truck_blue");
  controller.whiteTruckSprite = Sprite(scene, "title_truck_white");
  GameObject& crash = Box(scene, canvas, "Crash", {1, 0}, {-30, kFloorLine + 40}, {70, 70});
  Picture(scene, crash, "title_crash");
  // Stays inactive during the ride; the controller holds it for the crash at the end.
  crash.SetActive(false);
  controller.crashEffect = &crash;
  auto& rect = engine::RectTransform::Of(truck);
  TruckController* target = &controller;
  // Only x moves; y is read back and kept. The run goes from -80 to 560 and gathers speed: with a
  // quadratic ease it has covered a quarter of the 640 units at half time, which is x = 80 after
  // 3.5 seconds. The lambdas hold a bare reference to the rect, so the tween is tied to it by its
  // alive token.
  scene.GetEngine()
      .Tweens()
      .To<float>([&rect] { return rect.anchoredPosition.x; },
                 [&rect](float x) { rect.anchoredPosition = {x, rect.anchoredPosition.y}; }, 560.0f, kTruckSeconds)
      .SetEase(engine::Ease::InQuad)
      .SetTarget(&rect, rect.AliveToken())
      .OnComplete([target] {
        // The crash has to come first, while the controller is still there to play it.
        target->TruckCrash();
        target->Destroy();
      });
}

/// The tagline in the language the prompt will use: the saved one, else the device's.
const char* Tagline(engine::Engine& engine) {
  engine::PlatformQuery& platform = engine.Services().Platform();
  const engine::KeyValueFile settings(platform.PersistentDataPath(), LoadingSceneUIController::SETTING_FILE);
  int32_t language = 0;
  // A saved value decides alone: 1 is Korean and any other number gives the English line. The
  // device's language counts only when no value can be read.
  const bool korean = settings.TryRead("LANGUAGE", language) ? language == 1
                                                              : platform.Language() == engine::SystemLanguage::Korean;
  return korean ? "~  봉인된 백 개의 층  ~" : "~  a hundred sealed levels  ~";
}

// The pieces are created from back to front: sky, glow, dungeon, fade, emblem, texts and cart. A
// new piece belongs at the point in this order where it should be layered.
void AddTitleArt(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("TitleCanvas");
  root.AddComponent<engine::Canvas>();
  engine::RectTransform::Of(root).Stretch();
  GameObject& sky = FullScreen(scene, root, "Backdrop");
  sky.AddComponent<engine::Image>().color = kNight;
  // Shares its anchor and offset with the emblem below, so the two must be moved together.
  GameObject& glow = Box(scene, root, "Glow", {0.5f, 1}, {0, -330}, {520, 520});
  Picture(scene, glow, "ui_credits_glow");
  // The first dungeon waits below the sky, its top lost in the night.
  GameObject& dungeon = Box(scene, root, "Dungeon", {0.5f, 0}, {0, kDungeonSize.y / 2}, kDungeonSize);
  auto& wall = dungeon.AddComponent<engine::Image>();
  wall.sprite = Sprite(scene, "bg_01");
  // The tint is below 1 in every channel, which darkens the level backdrop to suit the night
  // around it.
  wall.color = Color{0.62f, 0.58f, 0.66f, 1};
  wall.raycastTarget = false;
  // Centred at 360 - 75 + 1 = 286, the fade spans 211 to 361. It ends one unit above the dungeon
  // picture and so covers the picture's hard upper edge.
  GameObject& fade = Box(scene, root, "DungeonFade", {0.5f, 0}, {0, kDungeonSize.y - kFadeHeight / 2 + 1},
                         {kDungeonSize.x, kFadeHeight});
  auto& night = fade.AddComponent<engine::Image>();
  night.sprite = Sprite(scene, "title_fade");
  night.raycastTarget = false;
  Picture(scene, Box(scene, root, "Emblem", {0.5f, 1}, {0, -330}, {220, 220}), "title_emblem");
  engine::Text& name = FixedText(Box(scene, root, "GameName", {0.5f, 1}, {0, -500}, {500, 90}), "SEALKEEP", 72, kGold, true);
  name.raycastTarget = false;
  FixedText(Box(scene, root, "Tagline", {0.5f, 1}, {0, -560}, {500, 36}), Tagline(scene.GetEngine()), 20, kMuted, false);
  AddTruck(scene, root);
}

}  // namespace

void BuildLoadingUICanvas(GameObject& root) {
  engine::Scene& scene = root.GetScene();
  // The order lifts this canvas above those with a lower one, so that the bar and prompt are not
  // hidden by the title art.
  root.AddComponent<engine::Canvas>().sortingOrder = 10;
  engine::RectTransform::Of(root).Stretch();
  auto& group = root.AddComponent<engine::CanvasGroup>();
  // Starts invisible; the controller holds the group to fade the whole screen through it.
  group.alpha = 0;
  auto& screen = root.AddComponent<LoadingSceneUIController>();
  screen.canvasGroup = &group;

  GameObject& bar = Box(scene, root, "ProgressBarFrame", {0.5f, 0}, {0, kBarFoot}, kBarSize);
  Framed(bar, Sprite(scene, "loading_bar_frame"), 14).raycastTarget = false;
  GameObject& fill = FullScreen(scene, bar, "ProgressBar");
  // Inset by 3 on each side so that the frame's edge stays visible around the fill.
  engine::RectTransform::Of(fill).Stretch(3, 3, 3, 3);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.type = engine::Image::Type::Filled;
  fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  fillImage.raycastTarget = false;
  screen.progressBar = &fillImage;
  // The fill image gets no sprite here; all three go to the controller.
  for (const char* name : {"loading_bar_fill_seal", "loading_bar_fill_gold", "loading_bar_fill_ember"}) {
    screen.progressBarSpriteArr.push_back(Sprite(scene, name));
  }

  auto& looks = root.AddComponent<LoadingLooks>();
  looks.bar = &fillImage;
  // At 20 px the face draws its own outlines; smaller, the bold face's built-in bitmaps show
  // serif-like digits unlike every other number.
  looks.percent = &FixedText(Box(scene, root, "Percent", {0.5f, 0}, {0, kBarFoot + kBarSize.y / 2 + 18}, {120, 28}), "0%",
                         20, kParchment, true);

  GameObject& start = Box(scene, root, "StartButton", {0.5f, 0}, {0, kStartFoot}, {320, 86});
  auto& button = start.AddComponent<engine::Button>();
  button.transition = engine::Selectable::Transition::None;
  // Fully transparent, yet it gives the button its 320 by 86 tap area. For the same reason the
  // button has no transition: there is nothing visible to tint.
  start.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
  screen.startButton = &button;
  GameObject& plate = Box(scene, start, "PromptPlate", {0.5f, 0.5f}, {0, 0}, {300, 72});
  looks.plate = &Framed(plate, Sprite(scene, "title_prompt_plate"), 14);
  looks.plate->raycastTarget = false;
  looks.plate->color.a = 0;
  // Must start empty, because LoadingLooks takes any text here as the sign that loading is done.
  screen.startText = &FixedText(FullScreen(scene, start, "StartText"), "", 40, kGold, true);
  looks.prompt = screen.startText.Get();
  // StartPresser invokes this same event, so an automatic press takes the same path as a tap.
  button.onClick.Subscribe([target = &screen] { target->StartClick(); });

  GameObject& version = Box(scene, root, "VersionText", {0, 0}, {80, 28}, {130, 28});
  screen.versionText = &Outlined(FixedText(version, "", 16, kMuted, false));
  screen.versionText->alignment = engine::TextAnchor::MiddleLeft;
}

void BuildTitleScene(engine::Scene& scene, const TitleSceneContent& content) {
  AddCamera(scene);
  scene.CreateObject("GPGSManager").AddComponent<GPGSManager>();
  AddTitleArt(scene);
  // Set before the trigger is created, so that the builder is in place by the time loading starts.
  LoadingSceneUIController::resource = BuildLoadingUICanvas;
  GameObject& trigger = scene.CreateObject("LoadingTrigger");
  auto& loading = trigger.AddComponent<LoadingTrigger>();
  auto& player = trigger.AddComponent<engine::AudioSource>();
  player.outputAudioMixerGroup = loading.sfxAudioMixerGroup;
  loading.sfxAudioSource = &player;
  loading.titleBoingSound = scene.GetEngine().Audio().FindClip("Title Boing");
  if (content.pressStart) scene.CreateObject("StartPresser").AddComponent<StartPresser>();
}
