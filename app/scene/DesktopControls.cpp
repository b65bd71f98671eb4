/*
 * Turns the frame's key and pad events into presses, taps and focus moves on the UI. Update copies
 * the events, hands keys and then pad buttons to their handlers, and last repeats the directions
 * still held. Back and main actions first ask TopWindow which known window is open, then try that
 * window's button names from the table. Two maps keyed by the holder's name carry state between
 * frames: held_ keeps the press ids to release later, moves_ the held directions with the time of
 * their next step.
 */
#include "app/scene/DesktopControls.hpp"

#include <algorithm>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/UiSystem.hpp"
#include "presentation/UIPanelController.hpp"

namespace {

/// A window of the main canvas by the name of its root, with the buttons that Escape and Return
/// press, by name, the first one shown of each list.
struct WindowButtons {
  const char* root;
  // Tried in order: a SystemPopup showing just its CenterButton answers Escape and Return alike
  // with that button.
  std::vector<const char*> back;
  std::vector<const char*> main;
};

// Innermost first: the credits cover sits inside the settings window.
const std::vector<WindowButtons>& Windows() {
  // The names must match those of the scene's objects exactly; a window that isn't listed here is
  // treated as if no window were open.
  static const std::vector<WindowButtons> windows = {
      {"CreditCover", {"CreditCover"}, {"CreditCover"}},
      {"SystemPopup", {"RightButton", "CenterButton", "LeftButton"}, {"LeftButton", "CenterButton", "RightButton"}},
      {"AdsPopup", {"LeftButton"}, {"RightButton"}},
      {"SealStonePopup", {"NoButton"}, {"YesButton", "ExchangeButton"}},
      {"SealStoneDrawer", {"CloseButton"}, {"WatchButton", "CloseButton"}},
      {"SettingsWindow", {"CloseX"}, {"CloseX"}},
      {"ItemBagWindow", {"CloseButton"}, {"CloseButton"}},
      {"RecipeBookWindow", {"CloseButton"}, {"CloseButton"}},
      {"GuideWindow", {"Background"}, {"Background"}},
      {"CharacterInfoWindow", {"CloseButton"}, {"CloseButton"}},
      {"SkillUnlockPopup", {"OkButton"}, {"OkButton"}},
      {"MainSkillSettingPopup", {"OkButton"}, {"OkButton"}},
      {"SupportSkillSettingPopup", {"OkButton"}, {"OkButton"}},
      {"AwaySummary", {"OkButton"}, {"OkButton"}},
  };
  return windows;
}

// The pointer stays valid, as the table is static and constant. Callers that pass the name of
// TopWindow's result need no null check, because TopWindow returns just objects whose name is
// listed.
const WindowButtons* WindowNamed(const std::string& name) {
  for (const WindowButtons& window : Windows()) {
    if (name == window.root) return &window;
  }
  return nullptr;
}

// An inactive, fully faded (alpha 0) or disabled button doesn't count, which is how the search
// passes on to the next candidate.
bool Usable(const engine::GameObject& object) {
  const auto* button = object.GetComponent<engine::Button>();
  return button != nullptr && object.ActiveInHierarchy() && engine::CanvasGroup::AlphaOf(object) > 0 &&
         button->IsInteractable();
}

/// The first usable button called `name` at or under `root`.
engine::GameObject* FindUsable(engine::GameObject& root, const std::string& name) {
  // The root itself is tested first; CreditCover depends on this, being window and button in one.
  if (root.name == name && Usable(root)) return &root;
  for (const auto& child : root.Children()) {
    if (child->IsDestroyed()) continue;
    if (engine::GameObject* found = FindUsable(*child, name)) return found;
  }
  return nullptr;
}

// The order of the names decides, not the order in the tree: the whole tree is searched for the
// first name before the second is tried.
engine::GameObject* FirstUsable(engine::GameObject& root, const std::vector<const char*>& names) {
  for (const char* name : names) {
    if (engine::GameObject* found = FindUsable(root, name)) return found;
  }
  return nullptr;
}

// "1" gives 0 and "7" gives 6, the last index of skillSlots; "0", "8" or "F1" give -1.
int SlotOfKey(const std::string& name) {
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '7') return name[0] - '1';
  return -1;
}

int ScreenOfKey(const std::string& name) {
  static const std::vector<std::string> fKeys{"F1", "F2", "F3", "F4"};
  static const std::vector<std::string> letters{"Q", "W", "E", "R"};
  // Both rows lead to the same index, so "F3" and "E" both give 2.
  for (const auto* keys : {&fKeys, &letters}) {
    const auto found = std::find(keys->begin(), keys->end(), name);
    if (found != keys->end()) return static_cast<int>(found - keys->begin());
  }
  return -1;
}

// The y axis points down here, so Up is -1. A zero vector means the button is no direction, and
// callers test for that.
engine::Vector2 Direction(engine::PadButton button) {
  switch (button) {
    case engine::PadButton::Up: return {0, -1};
    case engine::PadButton::Down: return {0, 1};
    case engine::PadButton::Left: return {-1, 0};
    case engine::PadButton::Right: return {1, 0};
    default: return {0, 0};
  }
}

engine::Vector2 ArrowDirection(const std::string& key) {
  if (key == "Up") return Direction(engine::PadButton::Up);
  if (key == "Down") return Direction(engine::PadButton::Down);
  if (key == "Left") return Direction(engine::PadButton::Left);
  if (key == "Right") return Direction(engine::PadButton::Right);
  return {0, 0};
}

// Seconds of real time: a held direction waits a little before it repeats, then steps briskly.
constexpr double kRepeatDelay = 0.4;
// A direction pressed at 10.0 s moves at once, again in the first frame from 10.4 s on, and then
// 0.15 s after that frame.
constexpr double kRepeatEvery = 0.15;

/// The main slot a face button or trigger holds, or -1.
int SlotOfPad(engine::PadButton button) {
  switch (button) {
    case engine::PadButton::X: return 0;
    case engine::PadButton::Y: return 1;
    case engine::PadButton::LeftTrigger: return 2;
    case engine::PadButton::RightTrigger: return 3;
    default: return -1;
  }
}

engine::GameObject* ObjectOf(engine::Button* button) { return button != nullptr ? &button->gameObject() : nullptr; }

// The prefix keeps a pad button from sharing an entry in held_ or moves_ with a key of the same
// name.
std::string PadHolder(engine::PadButton button) {
  return "pad " + engine::PadButtonNames()[static_cast<size_t>(button)];
}

}  // namespace

void DesktopControls::Update() {
  const engine::Input& input = GetEngine().input;
  // Copies: a press may open a window whose own components push input.
  const std::vector<engine::KeyEvent> keys = input.KeyEvents();
  const std::vector<engine::PadEvent> pads = input.PadEvents();
  for (const engine::KeyEvent& key : keys) OnKey(key);
  for (const engine::PadEvent& pad : pads) OnPad(pad);
  // Comes last, so a direction released in this frame has already left moves_ and takes no further
  // step.
  RepeatMoves();
}

engine::GameObject* DesktopControls::TopWindow() const {
  constexpr engine::Vector2 kCentre{270, 480};
  // Climbs from the widget hit at the centre to its parents, so the innermost listed window wins:
  // a hit on the credits cover stops there and never reaches the settings window around it. A
  // listed window that the ray doesn't hit isn't found.
  for (engine::GameObject* o = GetEngine().Ui().Raycast(kCentre); o != nullptr; o = o->Parent()) {
    if (WindowNamed(o->name) != nullptr) return o;
  }
  return nullptr;
}

void DesktopControls::OnKey(const engine::KeyEvent& key) {
  if (const int slot = SlotOfKey(key.name); slot >= 0) {
    Hold(key.name, ObjectOf(parts.skillSlots[static_cast<size_t>(slot)]), key.down);
    return;
  }
  if (const engine::Vector2 way = ArrowDirection(key.name); way.x != 0 || way.y != 0) {
    HoldMove(key.name, way, key.down);
    return;
  }
  // Slots and arrows are handled above because they need the release as well; what follows acts
  // once, on the press.
  if (!key.down) return;
  if (const int screen = ScreenOfKey(key.name); screen >= 0) {
    TapOnTop(parts.screenTabs[static_cast<size_t>(screen)]);
  } else if (key.name == "Tab") {
    SwitchSubTab(key.shift ? -1 : 1);
  } else if (key.name == "Return" || key.name == "Space") {
    PressMain();
  } else if (key.name == "Escape") {
    // With no window open, Escape adds no back key of its own, whereas the pad's B pushes one.
    Back(false);
  } else if (key.name == "?" || key.name == "H") {
    TapOnTop(parts.guideButton);
  }
}

void DesktopControls::OnPad(const engine::PadEvent& pad) {
  engine::UiSystem& ui = GetEngine().Ui();
  if (const int slot = SlotOfPad(pad.button); slot >= 0) {
    Hold(PadHolder(pad.button), ObjectOf(parts.skillSlots[static_cast<size_t>(slot)]), pad.down);
    return;
  }
  if (pad.button == engine::PadButton::A) {
    engine::GameObject* focused = ui.FocusedWidget();
    // The first press only shows where the focus is.
    if (pad.down && (focused == nullptr || !ui.focusShown)) {
      // Outside a question the focus is asked for with a zero direction. Either way this press
      // activates nothing; the next one does, once the focus is shown.
      if (!StartFocus()) ui.MoveFocus({0, 0});
      return;
    }
    // On release the target is ignored and the holder's stored press is let go, so the focus may
    // move while A is held. After a press that only showed the focus there is no entry, and the
    // release does nothing.
    Hold(PadHolder(pad.button), focused, pad.down);
    return;
  }
  if (const engine::Vector2 way = Direction(pad.button); way.x != 0 || way.y != 0) {
    HoldMove(PadHolder(pad.button), way, pad.down);
    return;
  }
  if (!pad.down) return;
  switch (pad.button) {
    case engine::PadButton::B: Back(true); break;
    case engine::PadButton::LeftShoulder: SwitchScreen(-1); break;
    case engine::PadButton::RightShoulder: SwitchScreen(1); break;
    case engine::PadButton::Start: PressMain(); break;
    case engine::PadButton::Back: TapOnTop(parts.guideButton); break;
    default: break;
  }
}

// Pairs each press with its release through held_, so the widget let go is the one that was
// pressed, whatever the caller passes as target on release.
void DesktopControls::Hold(const std::string& holder, engine::GameObject* target, bool down) {
  engine::UiSystem& ui = GetEngine().Ui();
  const auto held = held_.find(holder);
  if (!down) {
    if (held == held_.end()) return;
    ui.Release(held->second);
    held_.erase(held);
    return;
  }
  // A second down event for a holder that is still held is dropped; a new press would overwrite
  // the id that has to be released.
  if (held != held_.end() || target == nullptr) return;
  // An id of 0 means that the press was not taken, so nothing is stored to release.
  if (const int press = ui.Press(*target); press != 0) held_[holder] = press;
}

bool DesktopControls::StartFocus() {
  engine::GameObject* window = TopWindow();
  if (window == nullptr) return false;
  const WindowButtons& buttons = *WindowNamed(window->name);
  engine::GameObject* back = FirstUsable(*window, buttons.back);
  // Different usable buttons mark a question: SealStonePopup with NoButton and YesButton gets the
  // focus on NoButton. GuideWindow has Background in both lists and is none.
  if (back == nullptr || back == FirstUsable(*window, buttons.main)) return false;
  engine::UiSystem& ui = GetEngine().Ui();
  ui.SetSelectedGameObject(back);
  // Without this the next A would count as a first press again and merely show the focus.
  ui.focusShown = true;
  return true;
}

void DesktopControls::HoldMove(const std::string& holder, engine::Vector2 way, bool down) {
  if (!down) {
    moves_.erase(holder);
    return;
  }
  // With no focus yet in a question, the first direction only lands on the back answer; in the
  // other cases it moves the focus.
  if (GetEngine().Ui().FocusedWidget() != nullptr || !StartFocus()) GetEngine().Ui().MoveFocus(way);
  moves_[holder] = {way, GetEngine().time.unscaledTime + kRepeatDelay};
}

void DesktopControls::RepeatMoves() {
  const double now = GetEngine().time.unscaledTime;
  for (auto& [holder, move] : moves_) {
    if (now < move.next) continue;
    GetEngine().Ui().MoveFocus(move.way);
    // Counted from now and not from the missed time, so a slow frame gives one step, not a burst:
    // due at 10.4 but run at 10.9, the next step is at 11.05.
    move.next = now + kRepeatEvery;
  }
}

void DesktopControls::Back(bool pushBackKey) {
  engine::Engine& engine = GetEngine();
  engine::GameObject* window = TopWindow();
  if (window == nullptr) {
    // Nothing open: the controller's B is the back key, which asks whether to quit.
    if (pushBackKey) engine.input.PushBackKey();
    return;
  }
  // Used up before the button is looked for, so the key doesn't also raise the quit question when
  // the window has no usable back button.
  engine.input.UseBackKey();
  if (engine::GameObject* button = FirstUsable(*window, WindowNamed(window->name)->back)) {
    engine.Ui().Tap(*button, false);
  }
}

void DesktopControls::PressMain() {
  engine::UiSystem& ui = GetEngine().Ui();
  if (engine::GameObject* window = TopWindow()) {
    if (engine::GameObject* button = FirstUsable(*window, WindowNamed(window->name)->main)) ui.Tap(*button, false);
    // An open window ends the search even if none of its main buttons is usable, so the focused
    // widget isn't tapped in its place.
    return;
  }
  if (engine::GameObject* focused = ui.focusShown ? ui.FocusedWidget() : nullptr) ui.Tap(*focused);
}

void DesktopControls::SwitchScreen(int step) {
  if (parts.panels == nullptr) return;
  const int count = DesktopControlsParts::kScreens;
  // The remainder of a negative number is negative in C++, hence the added count: from screen 0,
  // step -1 gives (-1 + 4) % 4 = 3, the last screen.
  const int next = ((parts.panels->currentPanelIdx + step) % count + count) % count;
  TapOnTop(parts.screenTabs[static_cast<size_t>(next)]);
}

void DesktopControls::SwitchSubTab(int step) {
  if (parts.panels == nullptr) return;
  const int screen = parts.panels->currentPanelIdx;
  // The panel index is used for subTabs below, so an index without a main screen stops here.
  if (screen < 0 || screen >= DesktopControlsParts::kScreens) return;
  const DesktopControlsParts::SubTabs& tabs = parts.subTabs[static_cast<size_t>(screen)];
  const int count = static_cast<int>(tabs.buttons.size());
  // A screen without sub-tabs would divide by zero below, and calling an unset function would
  // throw.
  if (count == 0 || !tabs.current) return;
  const int next = ((tabs.current() + step) % count + count) % count;
  TapOnTop(tabs.buttons[static_cast<size_t>(next)]);
}

// A part left null is ignored, so a control whose button was not supplied does nothing.
void DesktopControls::TapOnTop(engine::Button* button) {
  if (button != nullptr) GetEngine().Ui().Tap(button->gameObject());
}
