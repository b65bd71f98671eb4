#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/Input.hpp"
#include "platform/Math.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UIPanelController;

/// What the desktop's keys and a game controller reach on the main screen.
struct DesktopControlsParts {
  static constexpr int kSlots = 7;
  static constexpr int kScreens = 4;

  /// The sub-tabs of a main screen, in order, and which of them is shown.
  struct SubTabs {
    std::vector<engine::Button*> buttons;
    std::function<int()> current;
  };

  std::array<engine::Button*, kSlots> skillSlots{};
  std::array<engine::Button*, kScreens> screenTabs{};
  UIPanelController* panels = nullptr;
  std::array<SubTabs, kScreens> subTabs;
  engine::Button* guideButton = nullptr;
};

/// The keys and the controller as a player's fingers: every action presses the button a finger
/// would, and only where a finger could reach it, so nothing acts under an open popup.
///
/// Keys: 1-7 the skill slots (held as long as the key), F1-F4 or Q W E R the main screens, Tab
/// (Shift+Tab back) the screen's sub-tabs, Return or Space the top-most window's main button,
/// Escape closes the top-most window (the quit question comes only when none is open), ? or H
/// the guide, the arrows move the focus. Controller: the stick and d-pad move the focus, A presses
/// it, B is Escape, LB and RB the screen before and after, X Y LT RT the four main slots, Start
/// the main button, Back the guide. A held direction repeats its move.
class DesktopControls : public engine::Component {
 public:
  DesktopControlsParts parts;

  /// Before the game manager reads the back key, which a closed window has used up.
  int ExecutionOrder() const override { return -1000; }
  void Update() override;

  /// The window whose buttons Escape and Return press: the one open on top, or null when only
  /// the main screen shows (or a window these controls do not know).
  engine::GameObject* TopWindow() const;

 private:
  void OnKey(const engine::KeyEvent& key);
  void OnPad(const engine::PadEvent& pad);
  /// Holds a widget down while `holder` (a key or pad button) is held.
  void Hold(const std::string& holder, engine::GameObject* target, bool down);
  void Back(bool pushBackKey);
  /// A question (a window whose back answer is not its main one) takes the focus on the back
  /// answer, so a press that was meant for something else never says yes; false elsewhere.
  bool StartFocus();
  void PressMain();
  void SwitchScreen(int step);
  void SwitchSubTab(int step);
  void TapOnTop(engine::Button* button);

  /// A direction held on the d-pad, the stick or the arrows moves the focus again and again.
  void HoldMove(const std::string& holder, engine::Vector2 way, bool down);
  void RepeatMoves();

  struct HeldMove {
    engine::Vector2 way;
    double next;
  };

  std::map<std::string, int> held_;
  std::map<std::string, HeldMove> moves_;
};
