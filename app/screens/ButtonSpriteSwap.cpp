#include "app/screens/ButtonSpriteSwap.hpp"

#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace {

bool SameSprite(const std::shared_ptr<const engine::Sprite>& a, const std::shared_ptr<const engine::Sprite>& b) {
  return a == b && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void ButtonSpriteSwap::OnEnable() { ShowLook(); }

void ButtonSpriteSwap::Update() { ShowLook(); }

engine::Image* ButtonSpriteSwap::Target() const { return gameObject().GetComponent<engine::Image>(); }

void ButtonSpriteSwap::ShowLook() {
  engine::Image* image = Target();
  const auto* button = gameObject().GetComponent<engine::Button>();
  if (image == nullptr || button == nullptr) return;
  // A look without its own picture falls back to the normal one.
  const std::shared_ptr<const engine::Sprite>* look = &normalSprite;
  if (!button->IsInteractable()) {
    if (disabledSprite) look = &disabledSprite;
  } else if (button->IsPressed() && pressedSprite) {
    look = &pressedSprite;
  }
  // The look mostly stays for many frames; writing the same pointer again would only count references.
  if (*look && !SameSprite(image->sprite, *look)) image->sprite = *look;
}
