#include "monetization/AdsPopupController.hpp"

#include "platform/Log.hpp"

void AdsPopupController::PopupOpen(std::string /*title*/, std::string /*message*/, std::string /*leftBtn*/,
                                   std::string /*rightBtn*/, PopupReturnDelegate returnDelegateFunc) {
  if (!returnDelegateFunc) engine::Log::Error("델리게이트 함수가 전달되지 않았음");
  delegateFunc = std::move(returnDelegateFunc);
}
