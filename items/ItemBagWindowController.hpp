#pragma once

#include "platform/Component.hpp"

/// The item bag window: a tap on a material opens the seal-stone popup to trade seal stones for
/// it, and the popup's answer pays and credits the stacks.
class ItemBagWindowController : public engine::Component {
 public:
  /// Bound to the bag's item buttons.
  void ButtonClick(int itemIndex);
  /// The seal-stone popup's answer: 1 pays `exchangeMulNum` seal stones for `exchangeRatio` x
  /// `exchangeMulNum` units of `exchangeItemIdx`; 0 and 2 only sound.
  void SSPopupReturnFunc(int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum);
};
