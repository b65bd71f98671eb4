#pragma once
#include <array>
#include <functional>
#include <memory>

#include "core/Enums.hpp"
#include "platform/Component.hpp"
#include "platform/render/Texture.hpp"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

/// The x1 / x10 / x100 row of an upgrade screen. x1 is always open; x10 and x100 are unlocked for
/// good, each on its own, for 10 seal stones through the seal-stone popup. The chosen multiplier
/// goes to the screen through `deliver`. The five screens' rows differ only in that and their
/// save keys.
class UpgradeStatsMultiplierController : public engine::Component {
 public:
  static constexpr int UNLOCK_COST = 10;
  static constexpr const char* BTN1_KEY = "UST_BTN1";
  static constexpr const char* BTN2_KEY = "UST_BTN2";

  engine::Image* button0Img = nullptr;
  engine::Image* button1Img = nullptr;
  engine::Image* button2Img = nullptr;
  std::shared_ptr<const engine::Sprite> btnUpImg;
  std::shared_ptr<const engine::Sprite> btnDownImg;
  bool btn1IsLocked = true;
  bool btn2IsLocked = true;
  engine::GameObject* btn1LockIcon = nullptr;
  engine::GameObject* btn2LockIcon = nullptr;
  int selectedIdx = 0;
  /// Where the chosen multiplier goes: the screen's `multiplierNumber`.
  std::function<void(MulNum)> deliver;

  /// Selects x1.
  void Start() override;

  void ButtonClick(int index);
  void ButtonToggle();
  void UnlockButton(int index);
  /// The saved locks: a false opens its button, a true changes nothing.
  void LoadBtnIsLocked(bool b1IsLocked, bool b2IsLocked);
  /// The answer of the seal-stone popup: 0 cancelled, 1 paid, 2 too few seal stones.
  void PopupReturnFunc(int btnIdx);

  /// The save keys of the x10 and x100 locks.
  virtual std::array<const char*, 2> SaveKeys() const { return {BTN1_KEY, BTN2_KEY}; }

 private:
  std::array<engine::Image*, 3> Buttons() const { return {button0Img, button1Img, button2Img}; }
};

/// The equipment screen's row.
class UpgradeEquipmentMultiplierController : public UpgradeStatsMultiplierController {
 public:
  std::array<const char*, 2> SaveKeys() const override { return {"UEQ_BTN1", "UEQ_BTN2"}; }
};

/// The skill screen's row.
class UpgradeSkillsMultiplierController : public UpgradeStatsMultiplierController {
 public:
  std::array<const char*, 2> SaveKeys() const override { return {"USK_BTN1", "USK_BTN2"}; }
};

/// The combination screen's row; it delivers to the inventory's mix multiplier.
class CombinationMultiplierController : public UpgradeStatsMultiplierController {
 public:
  std::array<const char*, 2> SaveKeys() const override { return {"COM_BTN1", "COM_BTN2"}; }
};

/// The rare-item screen's row.
class RareItemMultiplierController : public UpgradeStatsMultiplierController {
 public:
  std::array<const char*, 2> SaveKeys() const override { return {"RIT_BTN1", "RIT_BTN2"}; }
};
