#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/Component.hpp"
#include "platform/animation/AnimatorController.hpp"
#include "platform/animation/ClipSet.hpp"

namespace engine {

class AnimationSystem;
class SpriteRenderer;
struct Sprite;

/// Game time (stands still while paused) or real time (menus that animate over a paused game).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Plays a controller's state graph on its object. The animation system advances it once a frame
/// after the tweens: first one transition whose conditions hold, then time by
/// dt x speed x state speed x speed parameter, taking exit-time transitions at their exact time,
/// raising each clip event passed on the way in order, then posing sprites and properties.
class Animator : public Component {
 public:
  Animator();
  /// An animator that starts in the controller's default state.
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  float speed = 1;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  /// Off: disabling the animator or its object and enabling it again starts over in the default
  /// state with default parameters.
  bool keepStateOnDisable = false;

  /// Takes a compiled controller: parameters to their defaults, the default state from time 0.
  void Controller(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }
  /// Plays the set's replacement clips from now on (null: the controller's own), keeping the
  /// state, its normalized time and the parameters.
  void SetClipSet(std::shared_ptr<const ClipSet> clipSet);
  const std::shared_ptr<const ClipSet>& GetClipSet() const { return clipSet_; }

  /// Parameter access by name; an unknown name or a wrong type logs a warning once and is ignored.
  void SetBool(std::string_view name, bool value);
  /// A bool's value, or whether a trigger is set.
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  /// Sets the trigger until a transition that tests it is taken.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  /// Enters the state at once at `normalizedTime`; events at exactly that time are raised by the
  /// next step. An unknown state logs a warning and changes nothing.
  void Play(std::string_view stateName, float normalizedTime = 0);
  /// Name of the current state; empty without a controller.
  const std::string& CurrentStateName() const;
  bool IsInState(std::string_view stateName) const;
  /// Time in the current state over its clip's length: 0.5 halfway through the first play, 2.25
  /// a quarter into the third loop. Past 1 a clip that does not loop holds its last frame.
  float NormalizedTime() const;
  /// The clip the current state plays (after the clip set), or null.
  const AnimationClip* CurrentClip() const { return clip_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AnimationSystem;

  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct SpriteBinding;
  struct CurveBinding;
  struct ClipBinding;
  struct ExitPoint {
    const AnimatorController::Transition* transition = nullptr;
    double time = 0;
  };

  /// One step of `deltaTime` seconds; called by the animation system.
  void Advance(float deltaTime);
  void ResetToDefaults();
  void EnterState(int state, double normalizedTime);
  const AnimatorState& State() const;
  bool Loops() const { return loops_; }
  double SpeedScale() const;
  bool Eligible(const AnimatorController::Transition& t) const;
  bool Holds(const AnimatorController::Transition& t) const;
  bool TakeStartTransition();
  bool StartWaitsOnTime() const;
  void Take(const AnimatorController::Transition& t);
  ExitPoint NextExitPoint(double from, double to) const;
  template <typename T>
  void Write(T& slot, T value);
  /// Raises the events in (from, to] (from `from` itself just after entering the state); false
  /// when a handler destroyed the object, stopped the animator or changed its state or clips.
  bool RaiseEvents(double from, double to);
  bool Fire(const ClipEvent& event, double time, uint64_t version);
  void ApplyPose();
  /// The clip time shown at `time_`: wrapped into the loop, or held at the end.
  double LocalTime();
  ClipBinding& BindingFor(const std::shared_ptr<const AnimationClip>& clip);
  ClipBinding Bind(const std::shared_ptr<const AnimationClip>& clip);
  Value* Find(std::string_view name, AnimatorParameterType type, bool triggerReads = false) const;
  void WarnOnce(const std::string& key, const std::string& message) const;
  std::string Who() const;

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const ClipSet> clipSet_;
  std::shared_ptr<const AnimationClip> clip_;
  mutable std::vector<Value> values_;
  int state_ = -1;
  double time_ = 0;            ///< seconds of clip time since the state was entered
  // The current state's and clip's settings, read every step.
  bool loops_ = false;
  float stateSpeed_ = 1;
  int speedParameter_ = -1;
  bool includeStart_ = false;  ///< the next step raises events at exactly `time_`
  uint64_t version_ = 0;       ///< bumped whenever the state or its clip changes
  /// The version at which no start transition was eligible and none can become so by time alone,
  /// and whether a parameter has changed since: until either moves, none can become eligible.
  uint64_t settledVersion_ = UINT64_MAX;
  bool parametersChanged_ = true;
  double loopStart_ = 0;  ///< a whole number of loops of the clip at or before `time_`, or 0
  bool wasDisabled_ = false;
  std::vector<ClipBinding> bindings_;
  mutable std::unordered_set<std::string> warned_;
  AnimationSystem* system_ = nullptr;
};

}  // namespace engine
