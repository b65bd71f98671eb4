#include "app/MainScene.hpp"

#include "app/MainScreenLayout.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "presentation/LocalizationManager.hpp"
#include "presentation/SoundManager.hpp"

namespace {

/// Loads the text table of the language the localization manager chose, once every object has
/// awoken. The settings window does this when it starts; this stands in until it is in the scene.
class TextTableStarter : public engine::Component {
 public:
  void Start() override {
    if (LocalizationManager* manager = LocalizationManager::instance) {
      if (!manager->GetIsReady()) manager->LoadLocalizedText(manager->selectedLanguage);
    }
  }
};

// The camera sees 10 world units of height: 96 canvas units per world unit on the 540 x 960 canvas.
constexpr float kCameraHalfHeight = 5.0f;
constexpr float kPictureWidth = kCameraHalfHeight * 2.0f * 9.0f / 16.0f;
// The battle area fills the top 40 % of the picture.
constexpr float kBattleTop = kCameraHalfHeight;
constexpr float kBattleHeight = kCameraHalfHeight * 2.0f * 0.4f;

void AddCamera(engine::Scene& scene) {
  engine::GameObject& object = scene.CreateObject("Main Camera");
  object.tag = "MainCamera";
  object.transform.localPosition = {0, 0, -10};
  auto& camera = object.AddComponent<engine::Camera>();
  // The orthographic size is half the visible height, so 5 shows 10 world units. At 540 x 960 the
  // visible width is then 540 / 96 = 5.625 units.
  camera.orthographicSize = kCameraHalfHeight;
  camera.backgroundColor = engine::Color{0.07f, 0.06f, 0.09f, 1};
}

void AddBattleBackdrop(engine::Scene& scene) {
  auto strip = scene.GetEngine().Render().FindSprite("example_dungeon_strip");
  if (!strip) {
    engine::Log::Warning("The battle backdrop sprite is missing; the battle area stays plain.");
    return;
  }
  engine::GameObject& object = scene.CreateObject("Background");
  object.transform.localPosition = {0, kBattleTop - kBattleHeight / 2.0f, 0};
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = strip;
  renderer.sortingLayerName = "Background";
  renderer.useCustomSize = true;
  renderer.size = {kPictureWidth, kBattleHeight};
}

void AddLocalization(engine::Scene& scene) {
  engine::GameObject& object = scene.CreateObject("LocalizationManager");
  object.AddComponent<LocalizationManager>();
  object.AddComponent<TextTableStarter>();
}

// Names without a loaded clip are dropped silently, so the result can be shorter than the list and
// positions may shift: of three names with the second missing, the third clip ends up at index 1.
// Clips must therefore not be looked up by their place in `names`.
SoundManager::ClipList FindClips(const engine::AudioSystem& audio, const std::vector<std::string>& names) {
  SoundManager::ClipList clips;
  for (const std::string& name : names) {
    if (auto clip = audio.FindClip(name)) clips.push_back(std::move(clip));
  }
  return clips;
}

void AddSound(engine::Scene& scene, const MainSceneSounds& sounds) {
  auto& manager = scene.CreateObject("SoundManager").AddComponent<SoundManager>();
  const engine::AudioSystem& audio = scene.GetEngine().Audio();
  manager.audioClipSFXArr = FindClips(audio, sounds.effects);
  manager.audioClipBGMArr = FindClips(audio, sounds.songs);
}

}  // namespace

void BuildMainScene(engine::Scene& scene, const MainSceneSounds& sounds) {
  AddLocalization(scene);
  AddSound(scene, sounds);
  AddCamera(scene);
  AddBattleBackdrop(scene);
  BuildMainScreen(scene);
}
