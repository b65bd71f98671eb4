#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/Routine.hpp"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

/// A pickup thrown by a dying enemy or the gem mixer: it flies on its own physics and, after its
/// delay, credits its units to the matching stack or rare item and disappears.
class DropItem : public engine::Component {
 public:
  /// Units in a medium and in a large pickup; a small one carries one.
  static constexpr int32_t MEDIUM_QTY = 10;
  static constexpr int32_t LARGE_QTY = 100;

  /// Units credited: 1, 10 or 100.
  int32_t qty = 1;
  /// An ItemIndex (0 to 12) or a RareItemIndex (13 and above).
  int32_t itemIdx = 0;
  /// The picture of each item index; null where an index has none.
  std::vector<std::shared_ptr<const engine::Sprite>> spriteArr;
  ItemSize itemSize = ItemSize::Small;

  void Awake() override;

  /// Takes the size a thrower asks for (an ItemSize as a number) and the units it carries; an
  /// unknown size is a small pickup.
  void TakeSize(int32_t size);
  /// Shows the pickup and credits it once `delay` seconds of game time have passed.
  void Init(float delay);
  engine::Routine DestroyObject(float delay);

 private:
  void Credit() const;

  engine::SpriteRenderer* spriteRenderer = nullptr;
};
