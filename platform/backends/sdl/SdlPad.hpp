#pragma once
#include <map>

#include "platform/Input.hpp"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

/// The game controllers through SDL's game-controller interface: opens each one as it is plugged
/// in (the ones there at the start arrive the same way), closes it when it goes, and turns its
/// buttons, left stick and triggers into pad events. Scripts press the buttons of a virtual
/// controller, which enters through the same events.
class SdlPad {
 public:
  SdlPad() = default;
  ~SdlPad();
  SdlPad(const SdlPad&) = delete;
  SdlPad& operator=(const SdlPad&) = delete;

  /// Starts SDL's controller support; false, logged, where it cannot start (the game plays on).
  bool Start();
  /// Takes a controller event into `input`; false for an event of another kind.
  bool Handle(const SDL_Event& event, Input& input);
  /// Presses or releases a button of the virtual controller, plugging it in first, and takes the
  /// events that follow into `input` at once, so they count in the frame about to run.
  void Press(PadButton button, bool down, Input& input);
  /// How many controllers are open.
  int Count() const { return static_cast<int>(open_.size()); }

  /// Where a stick's or trigger's axis stands after a move to `value` (-32768..32767) from
  /// `before` (-1, 0 or 1): past half way it goes over, and it comes back under a third, so a
  /// stick held near the edge does not chatter.
  static int AxisStep(int before, int value);

 private:
  void Added(int deviceIndex);
  void Removed(int instanceId);
  void Axis(int axis, int value, Input& input);
  bool AttachVirtual();
  void TakePending(Input& input);

  bool started_ = false;
  std::map<int, _SDL_GameController*> open_;
  /// The step of the left stick's x and y and the two triggers.
  int axes_[4] = {0, 0, 0, 0};
  _SDL_Joystick* virtual_ = nullptr;
  int virtualIndex_ = -1;
};

}  // namespace engine
