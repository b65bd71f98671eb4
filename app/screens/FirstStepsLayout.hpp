#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class FirstStepsGuide;

/// The first steps' glow and line, added to `canvas` above the screens and under the notice line.
/// The glow takes no taps; the line sits over the battle, where there is nothing else to tap, and
/// a tap on it dismisses the step.
FirstStepsGuide& AddFirstSteps(engine::Scene& scene, engine::GameObject& canvas);
