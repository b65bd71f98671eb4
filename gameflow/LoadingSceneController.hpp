#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/Routine.hpp"
#include "platform/SceneManager.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

/// A loader that waits for a tap once the next scene is ready.
class LoadingSceneController : public engine::Component {
 public:
  engine::GameObject* loadCompleteText = nullptr;
  engine::WeakRef<engine::Image> progressBarImg;

  void Start() override;
  void Update() override;
  void SetCanOpen();

 private:
  engine::Routine LoadProcess();
  std::shared_ptr<engine::AsyncOperation> asyncOp;
  bool canOpen = false;
};
