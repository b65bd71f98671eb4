/*
 * Runs the title's loading screen from fade-in to scene switch. LoadScene subscribes to the scene
 * event and starts a coroutine that fades in, loads with activation held and fills the bar. The
 * full bar starts the sign-in and the typed prompt. The sign-in's answer, good or bad, unlocks the
 * start button, and StartClick releases the held load. The scene event then hides the screen and
 * drops the subscription.
 */
#include "gameflow/LoadingSceneUIController.hpp"

#include <algorithm>
#include <cmath>

#include "persistence/GPGSManager.hpp"
#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/services/Services.hpp"
#include "platform/storage/KeyValueFile.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace {

constexpr float kEaseFrom = 0.7f;
// Slows the timed part of the bar: t grows by 0.3 per real second, so filling the rest takes about
// 3.3 seconds.
constexpr float kEaseRate = 0.3f;

/// Byte offsets at which each UTF-8 character of `text` ends.
std::vector<size_t> CharacterEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 0; i < text.size(); ++i) {
    // A character ends where the next byte is not a continuation byte (10xxxxxx). "시A" is three
    // bytes plus one, so its ends are 3 and 4.
    const bool last = i + 1 == text.size() || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (last) ends.push_back(i + 1);
  }
  return ends;
}

}  // namespace

LoadingSceneUIController* LoadingSceneUIController::instance = nullptr;
engine::Prefab LoadingSceneUIController::resource;

// Tries the registered instance, then a search of the scenes, then a new copy built in the active
// scene. The result is null without a resource or an active scene, so callers must check it.
LoadingSceneUIController* LoadingSceneUIController::Instance(engine::Engine& engine) {
  if (instance != nullptr) return instance;
  if (auto* found = engine.FindObjectOfType<LoadingSceneUIController>(true)) return found;
  engine::Scene* scene = engine.scenes.ActiveScene();
  if (!resource || scene == nullptr) return nullptr;
  engine::GameObject& made = scene->Instantiate(resource, RESOURCE_NAME);
  return made.GetComponentInChildren<LoadingSceneUIController>(true);
}

void LoadingSceneUIController::Awake() {
  if (instance != nullptr && instance != this) {
    GetEngine().Destroy(&gameObject());
    return;
  }
  instance = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

void LoadingSceneUIController::OnDestroy() {
  // The handler captures `this`, so it has to be removed before the object goes away.
  if (sceneLoadedToken_) GetEngine().scenes.sceneLoaded.Unsubscribe(*sceneLoadedToken_);
  if (instance == this) instance = nullptr;
}

void LoadingSceneUIController::Start() {
  if (engine::Image* bar = progressBar.Get(); bar != nullptr && !progressBarSpriteArr.empty()) {
    bar->sprite = progressBarSpriteArr[static_cast<size_t>(
        GetEngine().random.Range(0, static_cast<int>(progressBarSpriteArr.size())))];
  }
  // Stays locked until GPGSLoginCallBack runs.
  if (engine::Button* button = startButton.Get()) button->interactable = false;
  if (engine::Text* version = versionText.Get()) {
    version->text = "V " + GetEngine().Services().Platform().AppVersion();
  }
}

void LoadingSceneUIController::LoadScene(const std::string& sceneName) {
  gameObject().SetActive(true);
  // Subscribing before the load starts means the switch cannot be missed; the token check keeps a
  // repeated call from adding a second handler.
  if (!sceneLoadedToken_) {
    sceneLoadedToken_ = GetEngine().scenes.sceneLoaded.Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
  }
  loadSceneName = sceneName;
  StartCoroutine(LoadSceneProcess());
}

engine::Routine LoadingSceneUIController::LoadSceneProcess() {
  if (engine::Image* bar = progressBar.Get()) bar->fillAmount = 0;
  co_await Fade(true);
  op = GetEngine().scenes.LoadSceneAsync(loadSceneName);
  if (!op) co_return;
  // Without this hold the new scene would replace the title as soon as it was ready, before the
  // prompt and the button.
  op->allowSceneActivation = false;
  float t = 0;
  while (!op->isDone) {
    co_await engine::NextFrame{};
    engine::Image* bar = progressBar.Get();
    if (op->progress < kEaseFrom) {
      if (bar != nullptr) bar->fillAmount = op->progress;
      continue;
    }
    t += GetEngine().time.unscaledDeltaTime * kEaseRate;
    // After one real second t is 0.3 and the bar stands at 0.7 + 0.3 * 0.3 = 0.79; it is full when
    // t reaches 1.
    const float fill = std::min(1.0f, kEaseFrom + (1 - kEaseFrom) * t);
    if (bar != nullptr) bar->fillAmount = fill;
    if (fill >= 1) {
      ShowStartText();
      co_return;
    }
  }
}

// Steps alpha once per frame on real time. fadeSpeed must stay above zero, or t never passes 1 and
// the loop never ends. Fading out also switches the object off.
engine::Routine LoadingSceneUIController::Fade(bool isFadeIn) {
  float t = 0;
  while (t <= 1) {
    co_await engine::NextFrame{};
    t += GetEngine().time.unscaledDeltaTime * fadeSpeed;
    // The last step usually overshoots 1, so the value is capped before it becomes an alpha.
    const float clamped = std::min(t, 1.0f);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = isFadeIn ? clamped : 1 - clamped;
  }
  if (!isFadeIn) gameObject().SetActive(false);
}

void LoadingSceneUIController::ShowStartText() {
  GPGSLoginStart();
  TypeText(StartPrompt());
}

std::string LoadingSceneUIController::StartPrompt() {
  engine::PlatformQuery& platform = GetEngine().Services().Platform();
  engine::KeyValueFile settings(platform.PersistentDataPath(), SETTING_FILE);
  int32_t language = 0;
  // A stored 0 means English and 1 Korean; another number gives an empty prompt, for which
  // TypeText only clears the text.
  if (settings.TryRead("LANGUAGE", language)) {
    if (language == 0) return START_EN;
    if (language == 1) return START_KR;
    return {};
  }
  const bool korean = platform.Language() == engine::SystemLanguage::Korean;
  settings.Write("LANGUAGE", int32_t{korean ? 1 : 0});
  settings.Save();
  return korean ? START_KR : START_EN;
}

// Tweens a character count from 0 to the total and shows the text up to that character's end, so a
// multi-byte character is never cut in half.
void LoadingSceneUIController::TypeText(const std::string& text) {
  engine::Text* target = startText.Get();
  if (target == nullptr) return;
  target->text.clear();
  const std::vector<size_t> ends = CharacterEnds(text);
  if (ends.empty()) return;
  // Both lambdas share this counter, which has to outlive the call because the tween runs on after
  // it returns.
  auto shown = std::make_shared<float>(0.0f);
  GetEngine()
      .Tweens()
      .To<float>([shown] { return *shown; },
                 [shown, target, text, ends](float n) {
                   *shown = n;
                   const auto count = static_cast<size_t>(std::floor(n));
                   // For "S T A R T" a count of 2.6 is floored to 2 and shows the first two bytes,
                   // "S ". The zero case avoids index -1, and min keeps the index inside the list.
                   target->text = count == 0 ? std::string() : text.substr(0, ends[std::min(count, ends.size()) - 1]);
                 },
                 static_cast<float>(ends.size()), TYPE_SECONDS)
      .SetEase(engine::Ease::Linear)
      .SetUpdate(true)
      .SetTarget(target, target->AliveToken());
}

void LoadingSceneUIController::GPGSLoginStart() {
  GPGSManager* manager = GPGSManager::instance;
  // A missing manager is reported as a failed sign-in right away, since no callback would come to
  // unlock the button.
  if (manager == nullptr) {
    GPGSLoginCallBack(false);
    return;
  }
  // The answer may arrive after this screen is destroyed; the weak reference then yields null and
  // the answer is dropped.
  engine::WeakRef<LoadingSceneUIController> self = this;
  manager->LogIn([self](bool success) {
    if (LoadingSceneUIController* screen = self.Get()) screen->GPGSLoginCallBack(success);
  });
}

void LoadingSceneUIController::GPGSLoginCallBack(bool success) {
  GPGSManager* manager = GPGSManager::instance;
  if (success && manager != nullptr) {
    engine::Log::Info("$$ GPGSLoginCallBack ID : " + manager->PlayerId() + " Name : " + manager->PlayerName());
    manager->GPGSLogin = true;
    manager->GPGSId = manager->PlayerId();
  } else {
    engine::Log::Info("$$ GPGSLoginCallBack GPGS Login Failed");
    if (manager != nullptr) manager->GPGSLogin = false;
  }
  // Runs after a failure too, so the player can start without being signed in.
  if (engine::Button* button = startButton.Get()) button->interactable = true;
}

void LoadingSceneUIController::StartClick() {
  // Does nothing until LoadSceneProcess has stored a load.
  if (op) op->allowSceneActivation = true;
}

void LoadingSceneUIController::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
  // Other scenes raise the same event, so only the one asked for may hide the screen.
  if (scene.name() != loadSceneName) return;
  if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 0;
  if (sceneLoadedToken_) {
    GetEngine().scenes.sceneLoaded.Unsubscribe(*sceneLoadedToken_);
    // Clearing the token lets the next LoadScene subscribe again.
    sceneLoadedToken_.reset();
  }
  gameObject().SetActive(false);
}
