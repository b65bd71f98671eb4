#include "monetization/SealStonePopupController.hpp"

void SealStonePopupController::BuyPopupOpen(const std::string& /*buyML*/, int cost,
                                            PopupReturnDelegate returnDelegateFunc) {
  delegateFunc = std::move(returnDelegateFunc);
  sealStoneCost = cost;
}

void SealStonePopupController::ExchangePopupOpen(int excItemIdx,
                                                 SealStoneExchangePopupReturnDelegate returnDelegateFunc) {
  exchangeItemIdx = excItemIdx;
  exchangeDelegateFunc = std::move(returnDelegateFunc);
}
