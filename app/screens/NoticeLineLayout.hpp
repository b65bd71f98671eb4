#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class NoticeLine;

/// The notice line over the lower edge of the battle: added last to `canvas`, so it shows above
/// every window and popup, and it never takes a tap.
NoticeLine& AddNoticeLine(engine::Scene& scene, engine::GameObject& canvas);
