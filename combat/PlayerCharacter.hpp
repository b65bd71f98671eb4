#pragma once
#include "core/Enums.hpp"
#include "platform/Component.hpp"

/// The hero. Only the state latch the level flow drives lives here so far.
class PlayerCharacter : public engine::Component {
 public:
  /// Latched by the death; while set every state request is ignored.
  bool isDie = false;
  CharacterState currentCharacterState = CharacterState::Idle;

  void SetCharacterState(CharacterState characterStatus);
};
