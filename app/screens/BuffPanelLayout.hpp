#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class BuffSkillPanelController;

/// The row of running-buff icons in the battle area, under the weapon bar and above the hero,
/// newest at the right. Returns the panel's controller, which finds the hero when the scene starts.
BuffSkillPanelController& AddBuffPanel(engine::Scene& scene, engine::GameObject& battleArea);
