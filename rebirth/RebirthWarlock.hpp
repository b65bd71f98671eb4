#pragma once
#include "platform/Component.hpp"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine
class RebirthController;

/// The figure who comes for the hero after the last level and opens the portal. Hidden outside
/// the rebirth.
class RebirthWarlock : public engine::Component {
 public:
  /// Set in the scene.
  RebirthController* rebirthController = nullptr;

  /// Takes its animation and picture from its own object and hides them.
  void Start() override;

  void StartSpell();
  void StopSpell();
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
