#pragma once
#include "platform/Component.hpp"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine
class RebirthController;

/// The portal the hero steps into at the rebirth. Hidden outside it.
class RebirthPortal : public engine::Component {
 public:
  /// Set in the scene.
  RebirthController* rebirthController = nullptr;

  /// Takes its animation and picture from its own object, hides them and listens for the
  /// opening animation's "PortalOpened".
  void Start() override;

  /// The portal stands open: tells the controller.
  void PortalOpened();
  /// Picture on at full opacity and animation on from its first state.
  void Show();
  /// Picture and animation off.
  void Hide();

  engine::Animator* GetAnimator() const { return animator; }
  engine::SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer; }

 private:
  engine::Animator* animator = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
};
