/*
 * Plays the states of an AnimatorController on a game object and writes the pose to transforms,
 * sprites and colours. Advance takes a transition that is already due, then walks the step from
 * exit point to exit point, raises the events between them and poses at the end. Parameter writes
 * only mark a change for the next Advance to look at. Event handlers may switch state, swap clips
 * or destroy the object in mid-step, so a version counter and an alive token tell the step when to
 * stop. Clips are bound to objects at their first pose, and the bindings last until a controller
 * is set.
 */
#include "platform/animation/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/Engine.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

namespace engine {

namespace {

// Exit-time chains through very short clips could otherwise spin on a long frame.
constexpr int MAX_TRANSITIONS_PER_STEP = 32;

// Below this many loops a whole number of them is exact in a double, the clip's length being a float.
constexpr double EXACT_LOOPS = 1 << 20;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// A sprite track joined to the component that shows it. `track` points into the clip held by the
// enclosing ClipBinding and must not outlive it; `sprites` has one entry per key, so KeyAt's index
// reads it directly.
struct Animator::SpriteBinding {
  WeakRef<SpriteRenderer> renderer;
  WeakRef<Image> image;  ///< an interface picture, on an object without a renderer
  const SpriteTrack* track;
  std::vector<std::shared_ptr<const Sprite>> sprites;  ///< per key; null for a missing sprite
  size_t hint = 0;
};

// A curve joined to its target. The references are weak, so a target destroyed after binding is
// skipped when posing.
struct Animator::CurveBinding {
  WeakRef<GameObject> target;
  WeakRef<SpriteRenderer> renderer;  ///< for colour curves
  const PropertyCurve* curve;
  // Copied from the curve, so that the many curves of one key are posed without reading it.
  AnimatedProperty property;
  bool holds;  ///< one key: always `value`
  float value;
  size_t hint = 0;
};

struct Animator::ClipBinding {
  std::shared_ptr<const AnimationClip> clip;  ///< held, so that its address names it
  std::vector<SpriteBinding> sprites;
  std::vector<CurveBinding> curves;
};

Animator::Animator() = default;

// Needs no game object yet: setting a controller only fills the values and enters the default
// state, while objects are looked up at the first pose.
Animator::Animator(std::shared_ptr<const AnimatorController> controller) { Controller(std::move(controller)); }

Animator::~Animator() {
  // OnDestroy clears system_, so this unregisters only an animator that awoke and never got that
  // call.
  if (system_ != nullptr) system_->Unregister(*this);
}

// ---- lifecycle ----

void Animator::Awake() {
  system_ = &GetEngine().Animation();
  system_->Register(*this);
}

void Animator::OnEnable() {
  // Only an enable that follows a disable restarts the default state; clearing the flag below
  // makes each disable count once.
  if (wasDisabled_ && !keepStateOnDisable) ResetToDefaults();
  wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::OnDestroy() {
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

// ---- controller and clips ----

void Animator::Controller(std::shared_ptr<const AnimatorController> controller) {
  // States, parameters and transitions are reached by compiled indices. A refused controller
  // leaves the current one playing, while null is accepted and leaves the animator without a
  // state.
  if (controller != nullptr && !controller->IsCompiled()) {
    Log::Error("Animator: controller " + Quoted(controller->name) + " was not compiled; it is not used");
    return;
  }
  controller_ = std::move(controller);
  // Setting the same controller again therefore also looks up its objects and sprites afresh at
  // the next pose.
  bindings_.clear();
  ResetToDefaults();
}

void Animator::ResetToDefaults() {
  values_.clear();
  state_ = -1;
  clip_ = nullptr;
  // Raised even when no controller is left, so that a handler which removes the controller ends
  // the step that called it.
  ++version_;
  if (controller_ == nullptr) return;
  // values_ runs parallel to the controller's parameters: one index serves both, here and in the
  // conditions.
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  EnterState(controller_->DefaultStateIndex(), 0);
}

// Play, Take and ResetToDefaults all change state through here. time_ counts on through the loops:
// entering a 0.4 s clip at normalized time 2.5 sets it to 1.0 s, halfway through the third loop.
void Animator::EnterState(int state, double normalizedTime) {
  state_ = state;
  const AnimatorState& entered = State();
  clip_ = clipSet_ != nullptr ? clipSet_->Resolve(entered.clip) : entered.clip;
  // A loop setting on the state wins over the clip's own.
  loops_ = entered.loop.value_or(clip_->loop);
  stateSpeed_ = entered.speed;
  speedParameter_ = controller_->SpeedParameterIndex(state);
  time_ = normalizedTime * clip_->length;
  loopStart_ = 0;
  // Steps leave out their starting moment, so without this flag an event at exactly the time
  // entered would be missed.
  includeStart_ = true;
  ++version_;
}

void Animator::SetClipSet(std::shared_ptr<const ClipSet> clipSet) {
  if (clipSet != nullptr && controller_ != nullptr && !clipSet->controller.empty() &&
      clipSet->controller != controller_->name) {
    Log::Warning(Who() + ": clip set " + Quoted(clipSet->name) + " was made for " + Quoted(clipSet->controller) +
                 ", not " + Quoted(controller_->name));
  }
  clipSet_ = std::move(clipSet);
  // Without a state the set is just stored; EnterState resolves through it later.
  if (state_ < 0) return;
  const auto& own = State().clip;
  std::shared_ptr<const AnimationClip> next = clipSet_ != nullptr ? clipSet_->Resolve(own) : own;
  // The set may leave this clip as it is; the version then stays too, and a step in progress goes
  // on. Otherwise the position is kept as a share of the length: 0.2 s into a 0.5 s clip becomes
  // 0.4 s of a 1 s clip.
  if (next == clip_) return;
  // Same length: keep the time as it is, so that no event is raised twice or missed by rounding.
  if (next->length != clip_->length) time_ = time_ / clip_->length * next->length;
  clip_ = std::move(next);
  loops_ = State().loop.value_or(clip_->loop);
  // The remembered loop start was measured in the old clip's length.
  loopStart_ = 0;
  ++version_;
}

const AnimatorState& Animator::State() const { return controller_->states[static_cast<size_t>(state_)]; }

// ---- parameters ----

Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type, bool triggerReads) const {
  if (controller_ == nullptr) {
    WarnOnce("no controller", Who() + " has no controller; parameter " + Quoted(name) + " is ignored");
    return nullptr;
  }
  const int index = controller_->ParameterIndex(name);
  if (index < 0) {
    WarnOnce("parameter " + std::string(name), Who() + ": no parameter " + Quoted(name));
    return nullptr;
  }
  const AnimatorParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
  const bool readsTrigger = triggerReads && actual == AnimatorParameterType::Trigger;
  if (actual != type && !readsTrigger) {
    WarnOnce("type " + std::string(name), Who() + ": parameter " + Quoted(name) + " is a " + TypeName(actual) +
                                              ", not a " + TypeName(type));
    return nullptr;
  }
  return &values_[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Find(name, AnimatorParameterType::Bool)) Write(v->b, value);
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Bool, true);
  return v != nullptr && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Find(name, AnimatorParameterType::Float)) Write(v->f, value);
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v != nullptr ? v->f : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Find(name, AnimatorParameterType::Int)) Write(v->i, value);
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v != nullptr ? v->i : 0;
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set over frames until a transition that asks for it is taken, ResetTrigger
  // is called or the animator is reset.
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) Write(v->b, true);
}

void Animator::ResetTrigger(std::string_view name) {
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) Write(v->b, false);
}

// Writing an equal value leaves the flag alone, so game code may set a parameter every frame
// without making TakeStartTransition search again.
template <typename T>
void Animator::Write(T& slot, T value) {
  // Not equal rather than different, so that a NaN always counts as a change.
  if (!(slot == value)) parametersChanged_ = true;
  slot = value;
}

// ---- states ----

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = controller_ != nullptr ? controller_->StateIndex(stateName) : -1;
  if (index < 0) {
    Log::Warning(Who() + ": no state " + Quoted(stateName) + " to play");
    return;
  }
  // Naming the current state restarts it. The pose itself is not written until the next Advance.
  EnterState(index, std::max(0.0f, normalizedTime));
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  return state_ >= 0 ? State().name : none;
}

bool Animator::IsInState(std::string_view stateName) const { return state_ >= 0 && State().name == stateName; }

float Animator::NormalizedTime() const {
  // Not wrapped: 2.5 is halfway through the third loop, and a clip that does not loop counts on
  // past 1 while holding its last pose.
  return clip_ != nullptr ? static_cast<float>(time_ / clip_->length) : 0.0f;
}

// ---- stepping ----

double Animator::SpeedScale() const {
  // The factors multiply: speed 2, state speed 1.5 and a parameter of 0.5 give 1.5. A NaN product
  // fails the test below and stands still too.
  double scale = static_cast<double>(speed) * stateSpeed_;
  if (speedParameter_ >= 0) scale *= values_[static_cast<size_t>(speedParameter_)].f;
  // Clips do not play backwards: a negative speed stands still.
  return scale > 0 ? scale : 0;
}

void Animator::Advance(float deltaTime) {
  // A step of zero does not even pose, so a state entered while time stands still shows once time
  // moves.
  if (state_ < 0 || !(deltaTime > 0)) return;
  // The flag itself, not a share of it, which cost two locked instructions an animator a frame: a
  // component outlives its frame's handlers, since objects are only freed after the frame.
  const bool& alive = *AliveToken();
  TakeStartTransition();
  double remaining = deltaTime;
  for (int transitions = 0;; ++transitions) {
    // Read anew on each pass, since a transition or a handler may have changed the speed.
    const double scale = SpeedScale();
    const double from = time_;
    const double to = from + remaining * scale;
    // At the transition limit no exit is looked for, so the rest of the step plays out in the
    // current state and the loop ends.
    const ExitPoint exit = transitions < MAX_TRANSITIONS_PER_STEP ? NextExitPoint(from, to) : ExitPoint{};
    const double stop = exit.transition != nullptr ? exit.time : to;
    // A handler interrupted the step: its remaining time is dropped, and whatever state and time
    // the handler left are posed.
    if (!RaiseEvents(from, stop)) {
      if (alive && !gameObject().IsDestroyed() && state_ >= 0) ApplyPose();
      return;
    }
    time_ = stop;
    if (exit.transition == nullptr) break;
    // Divides by a scale above zero, as NextExitPoint finds nothing in a step that does not move.
    // With 0.1 s left at scale 2, an exit 0.06 s of clip time ahead uses 0.03 s and leaves 0.07 s
    // for the next state. If the conditions no longer hold, the same state plays on; its exit now
    // lies at the step's start and is not found again.
    remaining = std::max(0.0, remaining - (stop - from) / scale);
    // A handler of the events just raised may have changed the conditions.
    if (Holds(*exit.transition)) Take(*exit.transition);
  }
  ApplyPose();
}

// Every condition must hold, and a transition without conditions always does. Triggers are read
// through the same flag as bools.
bool Animator::Holds(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions) {
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    const bool isFloat = controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Float;
    // Ints and floats are both exact in a double, so one set of comparisons serves both.
    const double number = isFloat ? static_cast<double>(v.f) : static_cast<double>(v.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      case AnimatorConditionMode::Equals: ok = number == c.threshold; break;
      case AnimatorConditionMode::NotEqual: ok = number != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::Eligible(const AnimatorController::Transition& t) const {
  if (!Holds(t)) return false;
  // A negative exit time means the transition waits for its conditions alone.
  if (t.exitTime < 0) return true;
  // A looping state's exit time under 1 comes round each loop; it is only met when crossed.
  const bool repeats = Loops() && t.exitTime < 1;
  // Exit times of 1 and more count whole loops and stay met once passed: 2 is met from the end of
  // the second loop on.
  return !repeats && time_ / clip_->length >= t.exitTime;
}

bool Animator::TakeStartTransition() {
  // Nothing could be taken when this version was last searched, and no parameter has changed
  // since. After a transition the new version differs, so the next Advance searches the new state.
  if (settledVersion_ == version_ && !parametersChanged_) return false;
  // The first eligible candidate wins, so their order is their priority.
  for (const auto& t : controller_->Candidates(state_)) {
    if (Eligible(t)) {
      Take(t);
      return true;
    }
  }
  // A state whose exit time may be met at a step's start is looked at every step.
  settledVersion_ = StartWaitsOnTime() ? UINT64_MAX : version_;
  parametersChanged_ = false;
  return false;
}

bool Animator::StartWaitsOnTime() const {
  // An exit time that comes round each loop is only met when crossed, which the step itself finds.
  const bool loops = Loops();
  for (const auto& t : controller_->ExitCandidates(state_)) {
    if (!loops || t.exitTime >= 1) return true;
  }
  return false;
}

// Uses up every trigger the transition asks for, so that one SetTrigger does not drive a second
// transition; plain bools keep their value.
void Animator::Take(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions) {
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
      values_[static_cast<size_t>(c.parameter)].b = false;
    }
  }
  EnterState(t.to, 0);
}

// Finds the earliest moment after `from`, up to and including `to`, at which a transition whose
// conditions hold now meets its exit time.
Animator::ExitPoint Animator::NextExitPoint(double from, double to) const {
  ExitPoint best;
  const auto& candidates = controller_->ExitCandidates(state_);
  if (candidates.empty() || !(to > from)) return best;
  const double length = clip_->length;
  const double fromNormalized = from / length;
  const bool loops = Loops();
  for (const auto& t : candidates) {
    if (!Holds(t)) continue;
    const bool repeats = loops && t.exitTime < 1;
    double point = t.exitTime;
    // Moves on to the first loop whose exit point is still ahead. For a 0.5 s clip with exit time
    // 0.75, from = 0.9 is 1.8 loops; floor(1.05) + 1 = 2 gives 2.75 loops, or 1.375 s.
    if (repeats) point += std::max(0.0, std::floor(fromNormalized - t.exitTime) + 1);
    double at = point * length;
    // Rounding may put the point found on the very time the step starts from: take the next loop's.
    if (at <= from && repeats) at += length;
    // Comparing strictly with the best keeps the earlier candidate when two exits fall on the same
    // moment.
    if (at > from && at <= to && (best.transition == nullptr || at < best.time)) best = {&t, at};
  }
  return best;
}

bool Animator::RaiseEvents(double from, double to) {
  const bool includeStart = includeStart_;
  // Cleared before any handler runs: a handler that enters a state sets it again for that state,
  // and clearing it afterwards would lose that state's first event.
  includeStart_ = false;
  if (clip_->events.empty()) return true;
  // Held: a handler may swap the clip set and release this clip.
  const std::shared_ptr<const AnimationClip> clip = clip_;
  const uint64_t version = version_;
  const auto inStep = [&](double t) { return (t > from || (includeStart && t == from)) && t <= to; };
  if (!Loops()) {
    for (const ClipEvent& e : clip->events) {
      if (inStep(e.time) && !Fire(e, e.time, version)) return false;
    }
    return true;
  }
  const double length = clip->length;
  // An event at the very end of a loop shares its moment with one at the start of the next.
  const auto first = static_cast<long long>(std::max(0.0, std::floor(from / length) - 1));
  // For a 0.5 s clip stepping from 0.9 to 1.1 this visits loops 0 to 2. An event at 0.5 is raised
  // at 1.0 from loop 1, then one at 0 at the same 1.0 from loop 2, which keeps the events in
  // order.
  const auto last = static_cast<long long>(std::floor(to / length));
  for (long long loop = first; loop <= last; ++loop) {
    for (const ClipEvent& e : clip->events) {
      const double t = static_cast<double>(loop) * length + e.time;
      if (inStep(t) && !Fire(e, t, version)) return false;
    }
  }
  return true;
}

bool Animator::Fire(const ClipEvent& event, double time, uint64_t version) {
  // Held by value, because the handler may destroy this animator; no member may be read until the
  // token has been checked.
  const std::shared_ptr<bool> alive = AliveToken();
  // A handler that reads NormalizedTime sees the event's own moment, and a step cut short here
  // poses at it.
  time_ = time;
  const bool handled = gameObject().SendAnimationEvent(event.event);
  if (!*alive || gameObject().IsDestroyed()) return false;
  if (!handled) {
    WarnOnce("event " + event.event.function, Who() + ": animation event " + Quoted(event.event.function) +
                                                  " of clip " + Quoted(clip_->name) + " has no handler");
  }
  // A new version means that the handler changed the state, controller or clip, so the remaining
  // events of this step no longer apply.
  return version == version_ && IsActiveAndEnabled();
}

// ---- posing ----

void Animator::ApplyPose() {
  ClipBinding& binding = BindingFor(clip_);
  const auto local = static_cast<float>(LocalTime());
  for (SpriteBinding& s : binding.sprites) {
    const int key = s.track->KeyAt(local, s.hint);
    if (key < 0) continue;
    const auto& sprite = s.sprites[static_cast<size_t>(key)];
    if (sprite == nullptr) continue;
    if (SpriteRenderer* renderer = s.renderer.Get()) {
      // Assigning only on a change spares a shared pointer copy in every frame that shows the same
      // key.
      if (renderer->sprite != sprite) renderer->sprite = sprite;
    } else if (Image* image = s.image.Get()) {
      if (image->sprite != sprite) image->sprite = sprite;
    }
  }
  // Each curve writes one component. What the new clip has no curve for keeps its last value;
  // nothing is restored when the state changes.
  for (CurveBinding& c : binding.curves) {
    GameObject* target = c.target.Get();
    if (target == nullptr) continue;
    const float value = c.holds ? c.value : c.curve->Evaluate(local, c.hint);
    Transform& tr = target->transform;
    // Only colour curves need the renderer.
    switch (c.property) {
      case AnimatedProperty::PositionX: tr.localPosition.x = value; break;
      case AnimatedProperty::PositionY: tr.localPosition.y = value; break;
      case AnimatedProperty::Rotation: tr.localRotation = value; break;
      case AnimatedProperty::ScaleX: tr.localScale.x = value; break;
      case AnimatedProperty::ScaleY: tr.localScale.y = value; break;
      case AnimatedProperty::ColorR: if (SpriteRenderer* r = c.renderer.Get()) r->color.r = value; break;
      case AnimatedProperty::ColorG: if (SpriteRenderer* r = c.renderer.Get()) r->color.g = value; break;
      case AnimatedProperty::ColorB: if (SpriteRenderer* r = c.renderer.Get()) r->color.b = value; break;
      case AnimatedProperty::ColorA: if (SpriteRenderer* r = c.renderer.Get()) r->color.a = value; break;
    }
  }
}

double Animator::LocalTime() {
  const double length = clip_->length;
  // A clip that does not loop holds its end, although time_ runs on.
  if (!Loops()) return std::min(time_, length);
  // Both the remainder and its difference from a whole number of loops are exact, so the loop
  // found last time answers without dividing again while the time stays within it.
  const double within = time_ - loopStart_;
  if (within >= 0 && within < length) return within;
  const double local = std::fmod(time_, length);
  // For a 0.5 s clip at 1.2 the remainder is 0.2 and the loop start 1.0, so 1.3 is then answered
  // as 0.3 by subtraction. Past the exact range 0 is stored, which sends later calls back to fmod.
  loopStart_ = time_ >= length && time_ < length * EXACT_LOOPS ? time_ - local : 0;
  return local;
}

Animator::ClipBinding& Animator::BindingFor(const std::shared_ptr<const AnimationClip>& clip) {
  for (ClipBinding& b : bindings_) {
    if (b.clip == clip) return b;
  }
  // Kept even when parts failed to bind, so errors are logged once per clip, not per frame; an
  // object added later is not picked up by this binding. The returned reference lasts only until
  // the list grows or is cleared.
  bindings_.push_back(Bind(clip));
  return bindings_.back();
}

// Resolves paths, components and sprites once, so that posing needs no lookups by name. A part
// that cannot be resolved is logged and left out, and the rest of the clip still plays.
Animator::ClipBinding Animator::Bind(const std::shared_ptr<const AnimationClip>& clip) {
  ClipBinding binding{clip, {}, {}};
  const std::string where = Who() + ": clip " + Quoted(clip->name);
  const auto target = [&](const std::string& path) -> GameObject* {
    GameObject* found = path.empty() ? &gameObject() : gameObject().Find(path);
    if (found == nullptr) Log::Error(where + ": no object at path " + Quoted(path));
    return found;
  };
  const RenderSystem& render = GetEngine().Render();
  for (const SpriteTrack& track : clip->spriteTracks) {
    GameObject* object = target(track.path);
    if (object == nullptr) continue;
    auto* renderer = object->GetComponent<SpriteRenderer>();
    auto* image = renderer == nullptr ? object->GetComponent<Image>() : nullptr;
    if (renderer == nullptr && image == nullptr) {
      Log::Error(where + ": sprite track " + Quoted(track.path) + " needs a SpriteRenderer or an Image on its object");
      continue;
    }
    SpriteBinding s{renderer, image, &track, {}};
    for (size_t i = 0; i < track.keys.size(); ++i) {
      // A null is stored as well, keeping the entries aligned with the keys; posing then leaves
      // the previous sprite up.
      s.sprites.push_back(render.FindSprite(track.keys[i].sprite));
      if (s.sprites.back() == nullptr) {
        Log::Error(where + ": sprite track " + Quoted(track.path) + " key " + std::to_string(i) + ": no sprite " +
                   Quoted(track.keys[i].sprite));
      }
    }
    binding.sprites.push_back(std::move(s));
  }
  for (const PropertyCurve& curve : clip->curves) {
    GameObject* object = target(curve.path);
    if (object == nullptr) continue;
    auto* renderer = object->GetComponent<SpriteRenderer>();
    // Relies on the colour properties standing last in the enum: a property of another kind has to
    // be declared before ColorR.
    const bool colour = curve.property >= AnimatedProperty::ColorR;
    if (colour && renderer == nullptr) {
      Log::Error(where + ": curve " + Quoted(curve.path) + " " + std::string(AnimatedPropertyName(curve.property)) +
                 " needs a SpriteRenderer on its object");
      continue;
    }
    const bool holds = curve.keys.size() == 1;
    binding.curves.push_back({object, renderer, &curve, curve.property, holds, holds ? curve.keys[0].value : 0});
  }
  return binding;
}

// ---- messages ----

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
  // The insert succeeds only the first time. The keys carry a prefix for the kind of problem, so a
  // parameter and an event of the same name each get their warning.
  if (warned_.insert(key).second) Log::Warning(message);
}

std::string Animator::Who() const {
  return "Animator on " + Quoted(gameObject().name);
}

}  // namespace engine
