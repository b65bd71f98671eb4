/*
 * Turns the authored lists of parameters, states and transitions, which refer to each other by
 * name, into index-based tables that can be read without string lookups. Compile drives the passes
 * in order: parameters and states are checked first, each transition is then sorted into a table
 * by its source, and the candidate lists are built from those tables last. The passes share one
 * error list and keep going after a problem, so a single run reports faults from the whole graph.
 * The tables are snapshots: a later change to the authored fields reaches them only through
 * another Compile.
 */
#include "platform/animation/AnimatorController.hpp"

#include <cmath>

namespace engine {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool IsBoolLike(AnimatorParameterType type) {
  return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

bool IsBoolMode(AnimatorConditionMode mode) {
  return mode == AnimatorConditionMode::If || mode == AnimatorConditionMode::IfNot;
}

}  // namespace

// A linear scan that returns the first match. The duplicate check in CompileParameters depends on
// this.
int AnimatorController::ParameterIndex(std::string_view parameter) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::StateIndex(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

std::vector<std::string> AnimatorController::Compile() {
  // Cleared before any work, so a recompile that finds errors does not keep the flag from an
  // earlier success.
  compiled_ = false;
  std::vector<std::string> errors;
  CompileParameters(errors);
  CompileStates(errors);
  anyState_.clear();
  // One empty list per state must exist before the loop below, because CompileTransition indexes
  // this table by source state. Clearing both tables also keeps a second Compile from adding the
  // transitions twice.
  byState_.assign(states.size(), {});
  for (size_t i = 0; i < transitions.size(); ++i) CompileTransition(i, errors);
  CompileCandidates();
  compiled_ = errors.empty();
  return errors;
}

void AnimatorController::CompileParameters(std::vector<std::string>& errors) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) errors.push_back("parameter " + std::to_string(i) + " has no name");
    // The lookup yields the first holder of a name, so a later duplicate gets an index other than
    // its own. With names a, b, a, entry 2 finds 0 and is reported, while entry 0 is not.
    if (ParameterIndex(parameters[i].name) != static_cast<int>(i)) {
      errors.push_back("parameter " + Quoted(parameters[i].name) + " is declared twice");
    }
  }
}

void AnimatorController::CompileStates(std::vector<std::string>& errors) {
  speedParameters_.assign(states.size(), -1);
  if (states.empty()) errors.push_back("has no states");
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    const std::string where = "state " + Quoted(s.name);
    if (s.name.empty()) errors.push_back("state " + std::to_string(i) + " has no name");
    if (StateIndex(s.name) != static_cast<int>(i)) errors.push_back(where + " is declared twice");
    if (s.clip == nullptr) {
      errors.push_back(where + (s.clipName.empty() ? " has no clip" : ": unknown clip " + Quoted(s.clipName)));
    }
    // Written as a negated comparison so that NaN is rejected too; zero is allowed.
    if (!(s.speed >= 0)) errors.push_back(where + ": speed must not be negative");
    if (s.speedParameter.empty()) continue;
    const int p = ParameterIndex(s.speedParameter);
    if (p < 0) {
      errors.push_back(where + ": unknown speed parameter " + Quoted(s.speedParameter));
    } else if (parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float) {
      errors.push_back(where + ": speed parameter " + Quoted(s.speedParameter) + " is not a float");
    }
    speedParameters_[i] = p;
  }
  // With no default named, the first state is used, or -1 if there are none, which was already
  // reported above.
  defaultIndex_ = defaultState.empty() ? (states.empty() ? -1 : 0) : StateIndex(defaultState);
  if (!defaultState.empty() && defaultIndex_ < 0) errors.push_back("unknown default state " + Quoted(defaultState));
}

void AnimatorController::CompileTransition(size_t index, std::vector<std::string>& errors) {
  const AnimatorTransition& t = transitions[index];
  const std::string where = "transition " + std::to_string(index) + " (" + t.from + " -> " + t.to + ")";
  bool ok = true;
  const bool fromAny = t.from == ANY_STATE;
  const int from = fromAny ? -1 : StateIndex(t.from);
  if (!fromAny && from < 0) {
    errors.push_back(where + ": unknown state " + Quoted(t.from));
    ok = false;
  }
  // An absent exit time is stored as -1, which CompileCandidates tells apart from real ones by
  // sign; an authored 0 still counts as an exit time.
  Transition compiled{StateIndex(t.to), {}, t.exitTime.value_or(-1.0f), t.canTransitionToSelf};
  if (compiled.to < 0) {
    errors.push_back(where + ": unknown state " + Quoted(t.to));
    ok = false;
  }
  if (t.exitTime && !(*t.exitTime >= 0)) {
    errors.push_back(where + ": exit time must not be negative");
    ok = false;
  }
  for (const AnimatorCondition& c : t.conditions) {
    Condition cc{};
    // The call stands before `&& ok` so that it runs even after an earlier failure, and each bad
    // condition gets its own message.
    ok = CompileCondition(c, where, cc, errors) && ok;
    compiled.conditions.push_back(cc);
  }
  // A faulty transition is dropped, so the tables never hold a -1 target or parameter index.
  if (!ok) return;
  if (fromAny) {
    anyState_.push_back(std::move(compiled));
  } else {
    byState_[static_cast<size_t>(from)].push_back(std::move(compiled));
  }
}

void AnimatorController::CompileCandidates() {
  // Copies, not pointers, so that a copied controller stays whole.
  candidates_.assign(states.size(), {});
  exitCandidates_.assign(states.size(), {});
  for (size_t s = 0; s < states.size(); ++s) {
    for (const Transition& t : anyState_) {
      // An "Any State" transition to state 2 is left out of state 2's own list unless it may
      // restart it, but stays in the lists of the other states.
      if (t.to != static_cast<int>(s) || t.canTransitionToSelf) candidates_[s].push_back(t);
    }
    candidates_[s].insert(candidates_[s].end(), byState_[s].begin(), byState_[s].end());
    for (const Transition& t : candidates_[s]) {
      if (t.exitTime >= 0) exitCandidates_[s].push_back(t);
    }
  }
}

bool AnimatorController::CompileCondition(const AnimatorCondition& condition, const std::string& where,
                                          Condition& out, std::vector<std::string>& errors) const {
  out = {condition.mode, ParameterIndex(condition.parameter), condition.threshold};
  if (out.parameter < 0) {
    errors.push_back(where + ": unknown parameter " + Quoted(condition.parameter));
    return false;
  }
  const AnimatorParameter& p = parameters[static_cast<size_t>(out.parameter)];
  // The two sides must agree: a bool or trigger needs If or IfNot, and a float or int needs a
  // comparison.
  if (IsBoolLike(p.type) != IsBoolMode(condition.mode)) {
    errors.push_back(where + ": parameter " + Quoted(p.name) + (IsBoolLike(p.type) ? " is a bool or trigger; use If or IfNot"
                                                                                  : " is a number; compare it"));
    return false;
  }
  if (p.type == AnimatorParameterType::Trigger && condition.mode != AnimatorConditionMode::If) {
    errors.push_back(where + ": trigger " + Quoted(p.name) + " can only be tested with If");
    return false;
  }
  // For an int, a threshold of 2.5 fails because its floor is 2, while 3.0 passes.
  if (p.type == AnimatorParameterType::Int && std::floor(condition.threshold) != condition.threshold) {
    errors.push_back(where + ": int parameter " + Quoted(p.name) + " compared with a fraction");
    return false;
  }
  return true;
}

}  // namespace engine
