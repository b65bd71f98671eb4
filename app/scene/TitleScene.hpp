#pragma once

namespace engine {
class GameObject;
class Scene;
}

/// Name of the scene the game opens on.
inline constexpr const char* kTitleSceneName = "0 - Title Scene";
/// The start button's path, as a play script taps it.
inline constexpr const char* kStartButtonPath = "LoadingUICanvas/StartButton";

/// What the title scene is built with.
struct TitleSceneContent {
  /// Presses the start button as soon as it can be pressed: for runs without a player.
  bool pressStart = false;
};

/// Builds the title: its art, the cloud sign-in manager, the loading screen that loads the main
/// scene, and the trigger that starts it all and plays the bounce.
void BuildTitleScene(engine::Scene& scene, const TitleSceneContent& content);

/// The loading screen "LoadingUICanvas": fade group, bar, version, start button and prompt.
void BuildLoadingUICanvas(engine::GameObject& root);
