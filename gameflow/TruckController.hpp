#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class GameObject;
}

/// The title's decorative cart: one of two pictures, a crash puff and its own removal, both called
/// by its animation.
class TruckController : public engine::Component {
 public:
  engine::GameObject* crashEffect = nullptr;
  std::shared_ptr<const engine::Sprite> blueTruckSprite;
  std::shared_ptr<const engine::Sprite> whiteTruckSprite;

  void Start() override;
  void TruckCrash();
  void Destroy();
};
