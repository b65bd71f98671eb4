#pragma once
#include "platform/Component.hpp"

namespace engine {

/// The root of an interface tree, covering the whole 540 x 960 picture. Canvases draw above the
/// world; a higher `sortingOrder` draws above a lower one and takes input first (equal orders: the
/// canvas enabled later is above). A canvas below another canvas is an ordinary part of that tree.
class Canvas : public Component {
 public:
  int sortingOrder = 0;

  /// True when no object above holds a canvas.
  bool IsRootCanvas() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
