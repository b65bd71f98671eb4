#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named value of the controller that code sets and conditions read. A trigger is a bool that
/// the transition using it clears.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

/// If and IfNot test bools (If also triggers); the comparisons test floats and ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

/// A node of the graph: plays one clip at a speed, optionally multiplied by a float parameter.
struct AnimatorState {
  std::string name;
  std::string clipName;
  /// Resolved from `clipName` by the library; code that builds a controller may set it directly.
  std::shared_ptr<const AnimationClip> clip;
  float speed = 1;
  std::string speedParameter;  ///< empty: no multiplier
  std::optional<bool> loop;    ///< overrides the clip's own loop flag
};

/// An instant change of state once every condition holds and, with an exit time, once the source
/// state's normalized time reaches it (for a looping state and an exit time under 1: each loop).
struct AnimatorTransition {
  std::string from;  ///< a state name, or ANY_STATE
  std::string to;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
  /// From "Any State" only: whether it may restart the state it leads to. Off, so that a bool
  /// condition does not restart its state every frame.
  bool canTransitionToSelf = false;
};

/// A state graph with parameters. Fill the fields, then `Compile()`; animators share the compiled
/// controller read-only.
class AnimatorController {
 public:
  static constexpr std::string_view ANY_STATE = "Any State";

  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  ///< empty: the first state

  struct Condition {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    float exitTime;  ///< below 0: none
    bool canTransitionToSelf;
  };

  /// Resolves names to indices and checks the graph; each error names its state, transition or
  /// parameter. Empty when the controller is ready for use.
  std::vector<std::string> Compile();
  bool IsCompiled() const { return compiled_; }

  /// Index of the named parameter or state, or -1.
  int ParameterIndex(std::string_view parameter) const;
  int StateIndex(std::string_view state) const;
  int DefaultStateIndex() const { return defaultIndex_; }
  /// Index of the state's speed parameter, or -1.
  int SpeedParameterIndex(int state) const { return speedParameters_[static_cast<size_t>(state)]; }
  /// Transitions from "Any State", then those from `state`, in authored order.
  const std::vector<Transition>& AnyStateTransitions() const { return anyState_; }
  const std::vector<Transition>& TransitionsFrom(int state) const { return byState_[static_cast<size_t>(state)]; }
  /// The transitions an animator in `state` may take, in the order it tests them: those from "Any
  /// State" that may lead there, then its own.
  const std::vector<Transition>& Candidates(int state) const { return candidates_[static_cast<size_t>(state)]; }
  /// The candidates with an exit time, in the same order.
  const std::vector<Transition>& ExitCandidates(int state) const { return exitCandidates_[static_cast<size_t>(state)]; }

 private:
  void CompileParameters(std::vector<std::string>& errors) const;
  void CompileStates(std::vector<std::string>& errors);
  void CompileTransition(size_t index, std::vector<std::string>& errors);
  bool CompileCondition(const AnimatorCondition& condition, const std::string& where, Condition& out,
                        std::vector<std::string>& errors) const;
  void CompileCandidates();

  bool compiled_ = false;
  int defaultIndex_ = -1;
  std::vector<int> speedParameters_;
  std::vector<Transition> anyState_;
  std::vector<std::vector<Transition>> byState_;
  std::vector<std::vector<Transition>> candidates_;
  std::vector<std::vector<Transition>> exitCandidates_;
};

}  // namespace engine
