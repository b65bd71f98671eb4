/*
 * Turns SDL controller events into pad events for the engine's input. Handle is the single entry:
 * it opens and closes controllers as they come and go, maps buttons directly, and sends axes
 * through AxisStep, so that a stick or trigger becomes presses and releases. Press drives a
 * virtual controller and then pulls the resulting SDL events through Handle at once. Open
 * controllers are kept by SDL's instance id until Removed or the destructor closes them.
 */
#include "platform/backends/sdl/SdlPad.hpp"

#include <SDL.h>

#include <array>
#include <optional>
#include <string>

#include "platform/Log.hpp"

namespace engine {

namespace {

// A half and a third of 32768, the latter rounded up; the gap between them is what stops the
// chatter.
constexpr int kOver = 16384;
constexpr int kUnder = 10923;

std::optional<PadButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
  }
  return std::nullopt;
}

/// The virtual controller's own button or axis for a pad button; triggers are axes.
struct VirtualInput {
  bool axis = false;
  int index = 0;
};

VirtualInput VirtualOf(PadButton button) {
  // Indexed by the value of PadButton, so the enum's first fifteen values must stand in this same
  // order. The triggers have no place in the table and are answered before it is read.
  static constexpr std::array<int, 15> kButtons = {
      SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,          SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_GUIDE,
      SDL_CONTROLLER_BUTTON_START,      SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP,
      SDL_CONTROLLER_BUTTON_DPAD_DOWN,  SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
  if (button == PadButton::LeftTrigger) return {true, SDL_CONTROLLER_AXIS_TRIGGERLEFT};
  if (button == PadButton::RightTrigger) return {true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
  return {false, kButtons[static_cast<size_t>(button)]};
}

}  // namespace

SdlPad::~SdlPad() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  // The virtual device is detached only after the handles on it are closed, and the subsystem goes
  // last.
  if (virtual_ != nullptr) SDL_JoystickClose(virtual_);
  if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlPad::Start() {
  // One successful start is matched by one quit in the destructor; after a failure the next call
  // tries again.
  if (started_) return true;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) Log::Warning(std::string("No game controllers: ") + SDL_GetError());
  return started_;
}

int SdlPad::AxisStep(int before, int value) {
  // From 0, a value of 12000 stays 0 and 17000 gives 1. Back at 12000 it is still 1, since that is
  // above 10923, and at 10923 it returns to 0. A jump from 1 to -20000 gives -1 at once.
  if (value >= kOver) return 1;
  if (value <= -kOver) return -1;
  if (before > 0 && value > kUnder) return 1;
  if (before < 0 && value < -kUnder) return -1;
  return 0;
}

bool SdlPad::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    // The same field means two things: a device index when added, an instance id when removed.
    case SDL_CONTROLLERDEVICEADDED: Added(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Removed(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto button = ButtonOf(event.cbutton.button)) {
        input.PushPad(PadEvent{*button, event.type == SDL_CONTROLLERBUTTONDOWN});
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: Axis(event.caxis.axis, event.caxis.value, input); return true;
  }
  return false;
}

void SdlPad::Added(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
    return;
  }
  // The device index can shift as controllers come and go; the instance id stays for as long as
  // this one is connected, and it is what the removal event carries.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (open_.contains(id)) {
    SDL_GameControllerClose(controller);  // told twice: the one at the start is also "added"
    return;
  }
  open_[id] = controller;
  const char* name = SDL_GameControllerName(controller);
  Log::Info(std::string("Game controller plugged in: ") + (name != nullptr ? name : "unnamed"));
}

void SdlPad::Removed(int instanceId) {
  const auto found = open_.find(instanceId);
  if (found == open_.end()) return;
  SDL_GameControllerClose(found->second);
  open_.erase(found);
  Log::Info("Game controller unplugged");
}

void SdlPad::Axis(int axis, int value, Input& input) {
  struct Mapping {
    int slot;
    PadButton negative, positive;
  };
  Mapping mapping{};
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: mapping = {0, PadButton::Left, PadButton::Right}; break;
    case SDL_CONTROLLER_AXIS_LEFTY: mapping = {1, PadButton::Up, PadButton::Down}; break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: mapping = {2, PadButton::LeftTrigger, PadButton::LeftTrigger}; break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: mapping = {3, PadButton::RightTrigger, PadButton::RightTrigger}; break;
    default: return;
  }
  int& step = axes_[mapping.slot];
  const int next = AxisStep(step, value);
  if (next == step) return;
  // The old direction is released before the new one is pressed: going from -1 to 1, the left
  // stick's x gives Left up, then Right down.
  if (step != 0) input.PushPad(PadEvent{step < 0 ? mapping.negative : mapping.positive, false});
  if (next != 0) input.PushPad(PadEvent{next < 0 ? mapping.negative : mapping.positive, true});
  step = next;
}

bool SdlPad::AttachVirtual() {
  if (virtual_ != nullptr) return true;
  if (!Start()) return false;
  // The window of a script may never have the focus (a display without a desktop).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // As many axes and buttons as SDL's controller layout has, and no hats, so its constants serve
  // directly as indices in Press.
  virtualIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
  if (virtualIndex_ < 0) {
    Log::Error(std::string("Cannot plug in the virtual controller: ") + SDL_GetError());
    return false;
  }
  virtual_ = SDL_JoystickOpen(virtualIndex_);
  if (virtual_ == nullptr) Log::Error(std::string("Cannot open the virtual controller: ") + SDL_GetError());
  return virtual_ != nullptr;
}

void SdlPad::Press(PadButton button, bool down, Input& input) {
  // Read before attaching: on the first press the arrival has to be handled before the button is
  // set, because SDL sends button events only for controllers that have been opened.
  const bool plugged = virtual_ != nullptr;
  if (!AttachVirtual()) return;
  // Its arrival is opened first, as a controller plugged in by hand would be.
  if (!plugged) TakePending(input);
  const VirtualInput target = VirtualOf(button);
  if (target.axis) {
    SDL_JoystickSetVirtualAxis(virtual_, target.index, down ? SDL_JOYSTICK_AXIS_MAX : 0);
  } else {
    SDL_JoystickSetVirtualButton(virtual_, target.index, down ? SDL_PRESSED : SDL_RELEASED);
  }
  TakePending(input);
}

void SdlPad::TakePending(Input& input) {
  SDL_GameControllerUpdate();
  SDL_Event events[32];
  // Takes only controller events, at most 32 at a time until none are left; other kinds stay
  // queued for PumpEvents. Waiting events from real controllers are handled here too.
  for (int got = 0; (got = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                         SDL_CONTROLLERDEVICEREMAPPED)) > 0;) {
    for (int i = 0; i < got; ++i) Handle(events[i], input);
  }
}

}  // namespace engine
