/*
 * Puts the title scene together in code: the camera, the title art with its moving truck, and a
 * LoadingTrigger with its sound player. The loading screen is not built along with them.
 * BuildTitleScene stores BuildLoadingUICanvas in LoadingSceneUIController::resource, and that
 * function fills a root object handed to it, adding the controller and giving it the bar, button
 * and texts it works on. StartPresser, added on request, polls the controller's static instance
 * and fires the start button's own click event, so it takes the same path as a player's click.
 */
#include "app/TitleScene.hpp"

#include "app/WidgetKit.hpp"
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

// The camera background and the backdrop image share this colour, so an area the canvas leaves
// uncovered does not stand out.
const Color kNight = Color::FromBytes(0x0e, 0x0b, 0x14);
const Color kDusk = Color::FromBytes(0x24, 0x1c, 0x30);
const Color kMuted = Color::FromBytes(0xb8, 0xa8, 0x88);
constexpr Vector2 kBarSize{400, 40};
constexpr float kTruckSeconds = 7.0f;

// Shows a sprite as pure decoration: it keeps its proportions inside the box and ignores the
// pointer, so it cannot take clicks meant for a button.
engine::Image& Picture(engine::Scene& scene, GameObject& object, const char* sprite) {
  auto& image = object.AddComponent<engine::Image>();
  image.sprite = Sprite(scene, sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Makes a single-line label that ignores the pointer. The start button relies on this, since its
// text covers the button and must let clicks reach the image behind it.
engine::Text& Plain(GameObject& object, const char* text, float size, Color color, bool bold) {
  auto& element = object.AddComponent<engine::Text>();
  element.text = text;
  element.fontSize = size;
  element.color = color;
  element.bold = bold;
  element.wrap = false;
  element.raycastTarget = false;
  return element;
}

/// Checks for the start button each frame and presses it once it can be pressed.
class StartPresser : public engine::Component {
 public:
  void Update() override {
    LoadingSceneUIController* screen = LoadingSceneUIController::instance;
    // The screen may not exist yet, or may exist without its button, so both are checked again
    // each frame until the press has happened.
    if (pressed_ || screen == nullptr || screen->startButton.Get() == nullptr) return;
    if (!screen->startButton->interactable) return;
    // Set before the click is sent, so a handler that leads back here, or the next frame, cannot
    // press a second time.
    pressed_ = true;
    screen->startButton->onClick.Invoke();
  }

 private:
  bool pressed_ = false;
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
  GameObject& truck = Box(scene, canvas, "Truck", {0, 0}, {-80, 300}, {120, 70});
  auto& image = truck.AddComponent<engine::Image>();
  // No sprite is set on the image here; both candidate sprites go to the controller instead.
  image.preserveAspect = true;
  image.raycastTarget = false;
  auto& controller = truck.AddComponent<TruckController>();
  controller.blueTruckSprite = Sprite(scene, "title_truck_blue");
  controller.whiteTruckSprite = Sprite(scene, "title_truck_white");
  GameObject& crash = Box(scene, canvas, "Crash", {1, 0}, {-30, 305}, {70, 70});
  Picture(scene, crash, "title_crash");
  // The puff starts hidden, and the controller holds a pointer to it for the moment of impact.
  crash.SetActive(false);
  controller.crashEffect = &crash;
  auto& rect = engine::RectTransform::Of(truck);
  TruckController* target = &controller;
  // Moves the truck from x -80 to 560, a distance of 640, in 7 seconds. With the quadratic ease-in
  // it starts slowly: after 3.5 seconds it has covered a quarter, 160, and stands at x 80. The
  // getter and setter hold the rect by reference, which is why the tween is tied to the rect's
  // alive token. The setter keeps y as it finds it.
  scene.GetEngine()
      .Tweens()
      .To<float>([&rect] { return rect.anchoredPosition.x; },
                 [&rect](float x) { rect.anchoredPosition = {x, rect.anchoredPosition.y}; }, 560.0f, kTruckSeconds)
      .SetEase(engine::Ease::InQuad)
      .SetTarget(&rect, rect.AliveToken())
      .OnComplete([target] {
        // The crash has to run first, because Destroy ends the very controller it is called on.
        target->TruckCrash();
        target->Destroy();
      });
}

void AddTitleArt(engine::Scene& scene) {
  GameObject& root = scene.CreateObject("TitleCanvas");
  root.AddComponent<engine::Canvas>();
  engine::RectTransform::Of(root).Stretch();
  GameObject& sky = FullScreen(scene, root, "Backdrop");
  sky.AddComponent<engine::Image>().color = kNight;
  // Glow and emblem share one anchor and position, so the 220 wide emblem sits in the middle of
  // the 520 wide glow with 150 to spare on either side.
  GameObject& glow = Box(scene, root, "Glow", {0.5f, 1}, {0, -330}, {520, 520});
  Picture(scene, glow, "ui_credits_glow");
  GameObject& floor = Box(scene, root, "Floor", {0.5f, 0}, {0, 150}, {540, 300});
  floor.AddComponent<engine::Image>().color = kDusk;
  Picture(scene, Box(scene, root, "Emblem", {0.5f, 1}, {0, -330}, {220, 220}), "title_emblem");
  engine::Text& name = Plain(Box(scene, root, "GameName", {0.5f, 1}, {0, -500}, {500, 90}), "SEALKEEP", 72, kGold, true);
  name.raycastTarget = false;
  Plain(Box(scene, root, "Tagline", {0.5f, 1}, {0, -560}, {500, 36}), "~  a hundred sealed levels  ~", 20, kMuted,
        false);
  AddTruck(scene, root);
}

}  // namespace

void BuildLoadingUICanvas(GameObject& root) {
  engine::Scene& scene = root.GetScene();
  root.AddComponent<engine::Canvas>().sortingOrder = 10;
  engine::RectTransform::Of(root).Stretch();
  auto& group = root.AddComponent<engine::CanvasGroup>();
  // Starts fully transparent. The controller receives the group, so one alpha value fades
  // everything under the root.
  group.alpha = 0;
  auto& screen = root.AddComponent<LoadingSceneUIController>();
  screen.canvasGroup = &group;

  GameObject& bar = Box(scene, root, "ProgressBarFrame", {0.5f, 0}, {0, 250}, kBarSize);
  Framed(bar, Sprite(scene, "loading_bar_frame"), 14).raycastTarget = false;
  GameObject& fill = FullScreen(scene, bar, "ProgressBar");
  // Insets the fill by 3 on each side so the frame stays visible around it: a 400 by 40 bar leaves
  // 394 by 34.
  engine::RectTransform::Of(fill).Stretch(3, 3, 3, 3);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.type = engine::Image::Type::Filled;
  fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
  // The bar starts empty. Progress is shown by the filled share of the width, so 0.5 shows 197 of
  // the 394, and the rect is never resized.
  fillImage.fillAmount = 0;
  fillImage.raycastTarget = false;
  screen.progressBar = &fillImage;
  // The order here fixes the indices in the controller's array: seal 0, gold 1, ember 2.
  for (const char* name : {"loading_bar_fill_seal", "loading_bar_fill_gold", "loading_bar_fill_ember"}) {
    screen.progressBarSpriteArr.push_back(Sprite(scene, name));
  }

  GameObject& start = Box(scene, root, "StartButton", {0.5f, 0}, {0, 150}, {320, 86});
  auto& button = start.AddComponent<engine::Button>();
  button.transition = engine::Selectable::Transition::None;
  // A fully transparent image gives the button an area to click while only its text is seen. With
  // nothing visible to tint, the button's transition is turned off.
  start.AddComponent<engine::Image>().color = Color{0, 0, 0, 0};
  screen.startButton = &button;
  screen.startText = &Plain(FullScreen(scene, start, "StartText"), "", 40, kGold, true);
  // The handler keeps a plain pointer to the controller, which sits on the root above this button.
  button.onClick.Subscribe([target = &screen] { target->StartClick(); });

  GameObject& version = Box(scene, root, "VersionText", {1, 0}, {-70, 28}, {130, 28});
  screen.versionText = &Plain(version, "", 16, kMuted, false);
  screen.versionText->alignment = engine::TextAnchor::MiddleRight;
}

void BuildTitleScene(engine::Scene& scene, const TitleSceneContent& content) {
  AddCamera(scene);
  scene.CreateObject("GPGSManager").AddComponent<GPGSManager>();
  AddTitleArt(scene);
  // Set before the trigger is created, so the builder is in place before any loading code in this
  // scene can ask for it.
  LoadingSceneUIController::resource = BuildLoadingUICanvas;
  GameObject& trigger = scene.CreateObject("LoadingTrigger");
  auto& loading = trigger.AddComponent<LoadingTrigger>();
  auto& player = trigger.AddComponent<engine::AudioSource>();
  // The player takes its mixer group from the trigger component, so that component has to be added
  // first.
  player.outputAudioMixerGroup = loading.sfxAudioMixerGroup;
  loading.sfxAudioSource = &player;
  // The clip is looked up by name, so the sounds must be registered before this scene is built.
  loading.titleBoingSound = scene.GetEngine().Audio().FindClip("Title Boing");
  if (content.pressStart) scene.CreateObject("StartPresser").AddComponent<StartPresser>();
}
