#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Routine.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneManager.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

/// The loading screen of the title: fades in, loads a scene in the background while its bar fills,
/// signs the player in, types the start prompt and lets the start button switch to the loaded
/// scene. Survives into the loaded scene, switched off.
class LoadingSceneUIController : public engine::Component {
 public:
  static constexpr const char* RESOURCE_NAME = "LoadingUICanvas";
  static constexpr const char* SETTING_FILE = "SettingData.qsv";
  static constexpr const char* START_EN = "S T A R T";
  static constexpr const char* START_KR = "시 작  하 기";
  static constexpr float TYPE_SECONDS = 0.5f;

  engine::WeakRef<engine::CanvasGroup> canvasGroup;
  engine::WeakRef<engine::Image> progressBar;
  std::vector<std::shared_ptr<const engine::Sprite>> progressBarSpriteArr;
  /// The fade takes 1 / fadeSpeed seconds of real time.
  float fadeSpeed = 2.0f;
  std::string loadSceneName;
  engine::WeakRef<engine::Text> versionText;
  engine::WeakRef<engine::Text> startText;
  engine::WeakRef<engine::Button> startButton;
  std::shared_ptr<engine::AsyncOperation> op;

  static LoadingSceneUIController* instance;
  /// Builds the loading screen when no scene holds one; the app registers it.
  static engine::Prefab resource;
  /// The loading screen, found in the scenes or made from the resource when there is none.
  static LoadingSceneUIController* Instance(engine::Engine& engine);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void LoadScene(const std::string& sceneName);
  /// Lets the held load replace the title.
  void StartClick();
  void GPGSLoginStart();
  void GPGSLoginCallBack(bool success);
  /// Signs in and types the prompt in the player's language.
  void ShowStartText();
  void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

  engine::Routine LoadSceneProcess();
  engine::Routine Fade(bool isFadeIn);

  /// The prompt for a stored language, or for the device's when none is stored (which stores it).
  std::string StartPrompt();

 private:
  void TypeText(const std::string& text);
  std::optional<engine::Event<engine::Scene&, engine::LoadSceneMode>::Token> sceneLoadedToken_;
};
