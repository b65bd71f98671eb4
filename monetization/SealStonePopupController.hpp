#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "presentation/LocalizedText.hpp"
#include "presentation/SystemPopupController.hpp"

/// Told how the exchange ended (0 cancelled, 1 confirmed and affordable, 2 too few seal stones),
/// with the material's item index, the units per seal stone and the chosen multiplier.
using SealStoneExchangePopupReturnDelegate =
    std::function<void(int btnIdx, int exchangeItemIdx, int exchangeRatio, int exchangeMulNum)>;

/// The seal-stone popup: pays seal stones for an unlock, or trades them for a material. It only
/// tests the stock; the caller pays when told 1.
class SealStonePopupController : public engine::Component {
 public:
  static constexpr int RESULT_CANCELLED = 0;
  static constexpr int RESULT_CONFIRMED = 1;
  static constexpr int RESULT_TOO_FEW = 2;

  engine::WeakRef<engine::CanvasGroup> buyCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> buyBtnCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> exchangeCanvasGroup;
  engine::WeakRef<engine::CanvasGroup> exchangeBtnCanvasGroup;
  engine::WeakRef<LocalizedText> titleLT;
  engine::WeakRef<LocalizedText> stockLT;
  /// The seal stones held, beside the stock line.
  engine::WeakRef<engine::Text> stockCntText;
  engine::WeakRef<LocalizedText> buyMiddleLeftLT;
  engine::WeakRef<LocalizedText> buyMiddleRightLT;
  engine::WeakRef<LocalizedText> buyBottomLT;
  engine::WeakRef<LocalizedText> exchangeMiddleLeftLT;
  engine::WeakRef<LocalizedText> exchangeMiddleRightLT;
  engine::WeakRef<LocalizedText> exchangeBottomLT;
  engine::WeakRef<LocalizedText> leftBuyBtnLT;
  engine::WeakRef<LocalizedText> rightBuyBtnLT;
  engine::WeakRef<LocalizedText> leftExchangeBtnLT;
  /// The seal stones the exchange pays: "-1", "-10" or "-100".
  engine::WeakRef<engine::Text> rightExchangeBtnText;
  engine::WeakRef<engine::Image> currencyIcon;
  /// Indexed by the material's ItemIndex (0..10).
  std::vector<std::shared_ptr<const engine::Sprite>> currencyIconSpriteArr;
  /// The multiplier choices x1, x10, x100; the first is switched on again at every opening.
  std::array<engine::WeakRef<engine::Toggle>, 3> multiplierToggles;

  PopupReturnDelegate delegateFunc;
  SealStoneExchangePopupReturnDelegate exchangeDelegateFunc;
  int sealStoneCost = 0;
  int exchangeItemIdx = 0;
  int exchangeMulNum = 1;
  int exchangeRatio = 0;
  bool canBuyOrExchange = false;

  /// `buyML` is the text key of what is bought.
  void BuyPopupOpen(const std::string& buyML, int cost, PopupReturnDelegate returnDelegateFunc);
  void ExchangePopupOpen(int excItemIdx, SealStoneExchangePopupReturnDelegate returnDelegateFunc);
  /// The multiplier choices, with 1, 10 or 100.
  void ExchangeMultiplierApply(int mulNum);
  /// 0 the left (no) button, 1 the right (yes) button; other indices leave the popup open.
  void BuyPopupBtnClick(int btnIdx);
  void ExchangePopupBtnClick(int btnIdx);
  void CanvasGropOff();

  /// The name key and the units per seal stone of a material; false outside the table.
  static bool ExchangeRate(int itemIdx, std::string& nameKey, int& ratio);

 private:
  /// 0 for the left button; for the right, 1 when the seal stones cover `sealStoneCost`, else 2.
  /// False for an index no button has.
  bool StockResult(int btnIdx, int& result);
};
