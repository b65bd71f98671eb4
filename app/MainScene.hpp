#pragma once

namespace engine {
class Scene;
}

/// Name of the scene in which the whole game runs.
inline constexpr const char* kMainSceneName = "1 - Main Scene";

/// Builds the main scene: the camera fitted to the 9:16 picture and the battle area's backdrop.
void BuildMainScene(engine::Scene& scene);
