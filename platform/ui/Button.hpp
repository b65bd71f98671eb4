#pragma once
#include "platform/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

/// A Selectable that raises `onClick` when tapped while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
