#pragma once

namespace engine {

class Engine;
class Input;

/// Routes pointer input to the topmost widget that takes it.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  void ProcessInput(const Input& input);

 private:
  Engine& engine_;
};

}  // namespace engine
