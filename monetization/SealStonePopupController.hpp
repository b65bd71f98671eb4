#pragma once
#include <functional>
#include <string>

#include "platform/Component.hpp"
#include "presentation/SystemPopupController.hpp"

/// Told how the exchange ended (0 cancelled, 1 confirmed and affordable, 2 too few seal stones),
/// with the material's item index, the units per seal stone and the chosen multiplier.
using SealStoneExchangePopupReturnDelegate =
    std::function<void(int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum)>;

/// The seal-stone popup: pays seal stones for an unlock, or trades them for a material.
class SealStonePopupController : public engine::Component {
 public:
  PopupReturnDelegate delegateFunc;
  SealStoneExchangePopupReturnDelegate exchangeDelegateFunc;
  int sealStoneCost = 0;
  int exchangeItemIdx = 0;

  /// `buyML` is the text key of what is bought.
  void BuyPopupOpen(const std::string& buyML, int cost, PopupReturnDelegate returnDelegateFunc);
  void ExchangePopupOpen(int excItemIdx, SealStoneExchangePopupReturnDelegate returnDelegateFunc);
};
