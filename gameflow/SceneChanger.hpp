#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneManager.hpp"

namespace engine {
class Slider;
}

/// A plain loader: loads the next scene behind a progress bar and switches once it is ready.
class SceneChanger : public engine::Component {
 public:
  static int nextSceneNumber;

  engine::WeakRef<engine::Slider> loadProgressBar;

  void Start() override;
  void Update() override;
  void MoveScene(int num);
  void SetCanOpen() { canOpen = true; }

 private:
  engine::Routine MoveSceneProcess();
  std::shared_ptr<engine::AsyncOperation> async;
  bool canOpen = true;
  int framesWaited_ = 0;
};
