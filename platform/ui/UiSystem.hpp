#pragma once

namespace engine {

class Engine;
class Input;
struct DrawList;

/// Routes pointer input to the topmost widget that takes it.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  void ProcessInput(const Input& input);
  /// Appends the interface canvases, in drawing order, above the world.
  void AppendDrawList(DrawList& list) const;

 private:
  Engine& engine_;
};

}  // namespace engine
