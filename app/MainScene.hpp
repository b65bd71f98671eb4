#pragma once
#include <string>
#include <vector>

namespace engine {
class Scene;
}

/// Name of the scene in which the whole game runs.
inline constexpr const char* kMainSceneName = "1 - Main Scene";

/// The loaded clips the scene's sound manager plays, by name.
struct MainSceneSounds {
  std::vector<std::string> effects;
  std::vector<std::string> songs;
};

/// Builds the main scene: the camera fitted to the 9:16 picture, the battle area's backdrop, the
/// localization and sound managers, the game manager, and the main screen's frame with its panel
/// switcher, the upgrade tabs, the skill pager, the system popup and the guide.
void BuildMainScene(engine::Scene& scene, const MainSceneSounds& sounds);
inline void BuildMainScene(engine::Scene& scene) { BuildMainScene(scene, MainSceneSounds{}); }
