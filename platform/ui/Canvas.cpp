/*
 * Keeps the canvas registered with the interface system while enabled, and tests whether another
 * canvas stands above it.
 */
#include "platform/ui/Canvas.hpp"

#include "platform/Engine.hpp"
#include "platform/ui/UiSystem.hpp"

namespace engine {

bool Canvas::IsRootCanvas() const {
  // The search starts at the parent so the canvas doesn't find itself.
  const GameObject* parent = gameObject().Parent();
  return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

void Canvas::OnEnable() { GetEngine().Ui().Register(*this); }

void Canvas::OnDisable() { GetEngine().Ui().Unregister(*this); }

}  // namespace engine
