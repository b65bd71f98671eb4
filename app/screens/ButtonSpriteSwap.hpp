#pragma once
#include <memory>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class Image;
}

/// Gives a button drawn pictures for its normal, pressed and disabled looks, where a colour tint
/// would only darken the same picture. Sits on the button's object and swaps its first image.
class ButtonSpriteSwap : public engine::Component {
 public:
  std::shared_ptr<const engine::Sprite> normalSprite;
  std::shared_ptr<const engine::Sprite> pressedSprite;
  std::shared_ptr<const engine::Sprite> disabledSprite;

  /// Shows the look of the current state at once, so a hidden button comes back right.
  void OnEnable() override;
  /// Follows the button's state every frame.
  void Update() override;

 private:
  engine::Image* Target() const;
  void ShowLook();
};
