/*
 * Turns JSON text into clips, controllers and clip sets, collecting every problem it meets as a
 * readable message instead of stopping at the first. Read parses the text and walks three lists;
 * each element is wrapped in an Entry that fetches typed values and reports under a name such as
 * `clip "Hero_Attack"`. All entries append to the caller's one error list, and a record joins the
 * document only if that list did not grow while it was read. Names that refer to other records are
 * stored unresolved, and the order and range of key times are left to AnimationClip::Validate.
 */
#include "platform/animation/AnimationDocumentReader.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "platform/storage/JsonNumbers.hpp"

namespace engine {

namespace {

using json = nlohmann::json;

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

/// One JSON object being read. It is sound when no problem was reported since it was opened,
/// its nested entries' problems included.
class Entry {
 public:
  // `value` and `errors` are kept by reference, so both must outlive the entry. The starting size
  // of the error list is noted before the object check, so a value of the wrong kind already makes
  // the entry unsound.
  Entry(const json& value, std::string where, std::vector<std::string>& errors)
      : value_(value), where_(std::move(where)), errors_(errors), firstError_(errors.size()) {
    if (!value_.is_object()) Fail("must be an object");
  }

  // Compares sizes, so it relies on messages only ever being appended. An entry opened at 3
  // messages is sound while there are still 3; one from a nested key makes it 4 and spoils every
  // entry around it.
  bool Ok() const { return errors_.size() == firstError_; }
  const std::string& Where() const { return where_; }
  /// An entry nested in this one, named after it.
  Entry Child(const json& value, const std::string& what) const { return Entry(value, where_ + ": " + what, errors_); }
  void Fail(const std::string& message) { errors_.push_back(where_ + ": " + message); }
  /// Renames the entry once its name is known.
  void Rename(std::string where) { where_ = std::move(where); }

  /// Reports every key outside `keys`.
  void Allow(std::initializer_list<std::string_view> keys) {
    // A value that is no object was reported by the constructor; listing keys would make no sense
    // for it.
    if (!value_.is_object()) return;
    for (const auto& [key, v] : value_.items()) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail("unknown key " + Quoted(key));
    }
  }
  const json* Get(const char* key, bool required) {
    // Returns null without a message even for a required key, so a non-object does not add a
    // "missing" line for each field.
    if (!value_.is_object()) return nullptr;
    const auto it = value_.find(key);
    if (it != value_.end()) return &*it;
    if (required) Fail("missing " + Quoted(key));
    return nullptr;
  }
  std::string String(const char* key, bool required) {
    const json* v = Get(key, required);
    if (v == nullptr) return {};
    if (v->is_string()) return v->get<std::string>();
    Fail(Quoted(key) + " must be a string");
    return {};
  }
  float Number(const char* key, bool required, float fallback = 0) {
    const json* v = Get(key, required);
    if (v == nullptr) return fallback;
    // A value of the wrong type is reported and replaced by the fallback, so reading goes on and
    // finds further problems. The fallback does no harm, since the failed entry keeps its record
    // out of the document.
    if (const std::optional<float> f = FiniteFloat(*v)) return *f;
    Fail(Quoted(key) + " must be a number");
    return fallback;
  }
  int Integer(const char* key) {
    const json* v = Get(key, false);
    if (v == nullptr) return 0;
    if (const std::optional<int32_t> i = Int32(*v)) return *i;
    Fail(Quoted(key) + " must be a whole number");
    return 0;
  }
  bool Bool(const char* key, bool fallback = false) {
    const json* v = Get(key, false);
    if (v == nullptr) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    Fail(Quoted(key) + " must be true or false");
    return fallback;
  }
  /// The list under `key`; empty when it is absent (and not required) or not a list.
  const json& Array(const char* key, bool required) {
    // The result is a reference, so the empty case needs a list that outlives the call. Callers
    // can then loop without testing for null.
    static const json EMPTY_ARRAY = json::array();
    const json* v = Get(key, required);
    if (v == nullptr) return EMPTY_ARRAY;
    if (v->is_array()) return *v;
    Fail(Quoted(key) + " must be a list");
    return EMPTY_ARRAY;
  }

 private:
  const json& value_;
  std::string where_;
  std::vector<std::string>& errors_;
  size_t firstError_;
};

/// Reads the "name" and renames the entry after it ("clip \"Hero_Attack\""); without a name the
/// entry keeps its place in the list ("clip 3").
std::string ReadName(Entry& entry, const std::string& kind) {
  // Not fetched as required, because an absent name gets its own message below. Later messages of
  // the entry and its children use the new name, so callers read the name first.
  const std::string name = entry.String("name", false);
  if (name.empty()) {
    entry.Fail("has no name");
  } else {
    entry.Rename(kind + " " + Quoted(name));
  }
  return name;
}

/// Reads [time, value] pairs; `readValue` takes the value and says whether it has the right type.
template <typename Key, typename ReadValue>
std::vector<Key> ReadKeys(Entry& owner, const json& keys, ReadValue readValue) {
  std::vector<Key> out;
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    Key key{};
    // The order of the tests matters: the size is known to be 2 before either element is indexed,
    // and the time is known to convert before it is dereferenced further down.
    if (!k.is_array() || k.size() != 2 || !FiniteFloat(k[0]) || !readValue(k[1], key)) {
      // Uses the index in the source list, which can differ from the index in `out` once a bad
      // pair was skipped. The shortened list never leaves the reader, as this failure makes the
      // owner and its clip unsound.
      owner.Fail("key " + std::to_string(i) + " must be a pair [time, value]");
      continue;
    }
    key.time = *FiniteFloat(k[0]);
    out.push_back(std::move(key));
  }
  return out;
}

void ReadSpriteTracks(Entry& clip, std::vector<SpriteTrack>& out) {
  const json& tracks = clip.Array("sprites", false);
  for (size_t i = 0; i < tracks.size(); ++i) {
    Entry e = clip.Child(tracks[i], "sprite track " + std::to_string(i));
    SpriteTrack track;
    track.path = e.String("path", false);
    // A fault in the path itself is still reported under the track's number, and everything after
    // this line under its path. An empty path is valid and shows as `sprite track ""`.
    e.Rename(clip.Where() + ": sprite track " + Quoted(track.path));
    e.Allow({"path", "keys"});
    track.keys = ReadKeys<SpriteKey>(e, e.Array("keys", true), [](const json& v, SpriteKey& k) {
      if (!v.is_string()) return false;
      k.sprite = v.get<std::string>();
      return true;
    });
    out.push_back(std::move(track));
  }
}

void ReadCurves(Entry& clip, std::vector<PropertyCurve>& out) {
  const json& curves = clip.Array("curves", false);
  for (size_t i = 0; i < curves.size(); ++i) {
    Entry e = clip.Child(curves[i], "curve " + std::to_string(i));
    PropertyCurve curve;
    curve.path = e.String("path", false);
    const std::string property = e.String("property", true);
    // One object may have several curves, so the label holds both path and property, for example
    // `curve "Body" localScale.x`.
    e.Rename(clip.Where() + ": curve " + Quoted(curve.path) + " " + property);
    e.Allow({"path", "property", "keys"});
    if (!property.empty() && !ParseAnimatedProperty(property, curve.property)) {
      e.Fail("unknown property " + Quoted(property));
    }
    curve.keys = ReadKeys<Keyframe>(e, e.Array("keys", true), [](const json& v, Keyframe& k) {
      const std::optional<float> f = FiniteFloat(v);
      if (!f) return false;
      k.value = *f;
      return true;
    });
    out.push_back(std::move(curve));
  }
}

void ReadEvents(Entry& clip, std::vector<ClipEvent>& out) {
  const json& events = clip.Array("events", false);
  for (size_t i = 0; i < events.size(); ++i) {
    Entry e = clip.Child(events[i], "event " + std::to_string(i));
    e.Allow({"time", "function", "float", "int", "string"});
    ClipEvent event;
    // Events carry no name of their own, so their messages keep the list index. Time and function
    // must be present, while the three parameters may be left out.
    event.time = e.Number("time", true);
    event.event.function = e.String("function", true);
    event.event.floatParameter = e.Number("float", false);
    event.event.intParameter = e.Integer("int");
    event.event.stringParameter = e.String("string", false);
    out.push_back(std::move(event));
  }
}

void ReadClip(Entry& e, AnimationDocument& doc, const std::string& source) {
  AnimationClip clip;
  clip.name = ReadName(e, source + ": clip");
  e.Allow({"name", "length", "loop", "sprites", "curves", "events"});
  // The fallback of 1 never reaches the document: a missing or wrong length is a reported problem,
  // which drops the clip.
  clip.length = e.Number("length", true, 1);
  clip.loop = e.Bool("loop");
  ReadSpriteTracks(e, clip.spriteTracks);
  ReadCurves(e, clip.curves);
  ReadEvents(e, clip.events);
  // Tested last, after tracks, curves and events, so that a fault in any nested key counts. One
  // bad key drops the whole clip but not its neighbours in the list.
  if (e.Ok()) doc.clips.push_back(std::move(clip));
}

// Matches exact lower-case names. `out` stays untouched when the name is unknown.
bool ParseParameterType(std::string_view name, AnimatorParameterType& out) {
  if (name == "float") out = AnimatorParameterType::Float;
  else if (name == "int") out = AnimatorParameterType::Int;
  else if (name == "bool") out = AnimatorParameterType::Bool;
  else if (name == "trigger") out = AnimatorParameterType::Trigger;
  else return false;
  return true;
}

// Matches are case-sensitive, so "greater" is unknown where "Greater" is accepted. `out` is left
// as it was on failure.
bool ParseConditionMode(std::string_view name, AnimatorConditionMode& out) {
  if (name == "If") out = AnimatorConditionMode::If;
  else if (name == "IfNot") out = AnimatorConditionMode::IfNot;
  else if (name == "Greater") out = AnimatorConditionMode::Greater;
  else if (name == "Less") out = AnimatorConditionMode::Less;
  else if (name == "Equals") out = AnimatorConditionMode::Equals;
  else if (name == "NotEqual") out = AnimatorConditionMode::NotEqual;
  else return false;
  return true;
}

void ReadParameters(Entry& controller, std::vector<AnimatorParameter>& out) {
  const json& parameters = controller.Array("parameters", false);
  for (size_t i = 0; i < parameters.size(); ++i) {
    Entry e = controller.Child(parameters[i], "parameter " + std::to_string(i));
    AnimatorParameter p;
    p.name = ReadName(e, controller.Where() + ": parameter");
    e.Allow({"name", "type", "default"});
    const std::string type = e.String("type", true);
    if (!type.empty() && !ParseParameterType(type, p.type)) e.Fail("unknown type " + Quoted(type));
    // The type decides how "default" is read, so it must be parsed first. After an unknown type,
    // `p.type` still has its initial value and the default is checked against that, which can add
    // a second message.
    switch (p.type) {
      case AnimatorParameterType::Float: p.defaultFloat = e.Number("default", false); break;
      case AnimatorParameterType::Int: p.defaultInt = e.Integer("default"); break;
      case AnimatorParameterType::Bool: p.defaultBool = e.Bool("default"); break;
      case AnimatorParameterType::Trigger:
        // Reported even if the value is false or null, since only the presence of the key is
        // tested.
        if (e.Get("default", false) != nullptr) e.Fail("a trigger has no default");
        break;
    }
    out.push_back(std::move(p));
  }
}

void ReadStates(Entry& controller, std::vector<AnimatorState>& out) {
  // The one list a controller must have; parameters and transitions may be absent.
  const json& states = controller.Array("states", true);
  for (size_t i = 0; i < states.size(); ++i) {
    Entry e = controller.Child(states[i], "state " + std::to_string(i));
    AnimatorState s;
    s.name = ReadName(e, controller.Where() + ": state");
    e.Allow({"name", "clip", "speed", "speedParameter", "loop"});
    s.clipName = e.String("clip", true);
    s.speed = e.Number("speed", false, 1);
    s.speedParameter = e.String("speedParameter", false);
    // Assigned only when the key is present, so a state that says nothing keeps the initial value
    // of `loop` instead of being forced to false.
    if (e.Get("loop", false) != nullptr) s.loop = e.Bool("loop");
    out.push_back(std::move(s));
  }
}

void ReadConditions(Entry& transition, std::vector<AnimatorCondition>& out) {
  const json& conditions = transition.Array("conditions", false);
  for (size_t i = 0; i < conditions.size(); ++i) {
    Entry e = transition.Child(conditions[i], "condition " + std::to_string(i));
    e.Allow({"parameter", "mode", "threshold"});
    AnimatorCondition c;
    c.parameter = e.String("parameter", true);
    const std::string mode = e.String("mode", true);
    if (!mode.empty() && !ParseConditionMode(mode, c.mode)) e.Fail("unknown mode " + Quoted(mode));
    c.threshold = e.Number("threshold", false);
    out.push_back(std::move(c));
  }
}

void ReadTransitions(Entry& controller, std::vector<AnimatorTransition>& out) {
  const json& transitions = controller.Array("transitions", false);
  for (size_t i = 0; i < transitions.size(); ++i) {
    Entry e = controller.Child(transitions[i], "transition " + std::to_string(i));
    AnimatorTransition t;
    t.from = e.String("from", true);
    t.to = e.String("to", true);
    // Adds the two states to the index rather than replacing it, because several transitions may
    // join the same pair. The conditions are read afterwards, so their messages carry it too:
    // `transition 2 (Idle -> Run): condition 0`.
    e.Rename(e.Where() + " (" + t.from + " -> " + t.to + ")");
    e.Allow({"from", "to", "conditions", "exitTime", "canTransitionToSelf"});
    // As with a state's "loop", an absent key leaves the initial value in place; 0 is stored only
    // when written or when the value was faulty.
    if (e.Get("exitTime", false) != nullptr) t.exitTime = e.Number("exitTime", false);
    t.canTransitionToSelf = e.Bool("canTransitionToSelf");
    ReadConditions(e, t.conditions);
    out.push_back(std::move(t));
  }
}

void ReadController(Entry& e, AnimationDocument& doc, const std::string& source) {
  AnimatorController c;
  c.name = ReadName(e, source + ": controller");
  e.Allow({"name", "parameters", "states", "transitions", "defaultState"});
  c.defaultState = e.String("defaultState", false);
  ReadParameters(e, c.parameters);
  ReadStates(e, c.states);
  ReadTransitions(e, c.transitions);
  // Parameters, states and transitions were added to `c` even when faulty; this test is what keeps
  // such a controller out of the document.
  if (e.Ok()) doc.controllers.push_back(std::move(c));
}

void ReadClipSet(Entry& e, AnimationDocument& doc, const std::string& source) {
  ClipSetRecord set;
  set.name = ReadName(e, source + ": clip set");
  e.Allow({"name", "controller", "clips"});
  set.controller = e.String("controller", false);
  // Fetched raw because "clips" is an object here, not a list, so Array would reject it.
  const json* clips = e.Get("clips", true);
  if (clips != nullptr && !clips->is_object()) e.Fail("\"clips\" must map clip names to clip names");
  if (clips != nullptr && clips->is_object()) {
    // The JSON library keeps object keys sorted, so the pairs come out in alphabetical order of
    // the original names, not in the order they were written.
    for (const auto& [original, replacement] : clips->items()) {
      if (!replacement.is_string()) {
        e.Fail("the replacement of " + Quoted(original) + " must be a clip name");
        continue;
      }
      set.clips.emplace_back(original, replacement.get<std::string>());
    }
  }
  if (e.Ok()) doc.clipSets.push_back(std::move(set));
}

// Opens an entry for each element under its kind and index, such as "clip 3", and passes it on. An
// unsound element does not end the loop, so one run reports the problems of all of them.
template <typename ReadOne>
void ReadList(Entry& root, const char* key, const char* kind, ReadOne readOne) {
  const json& list = root.Array(key, false);
  for (size_t i = 0; i < list.size(); ++i) {
    Entry e = root.Child(list[i], std::string(kind) + " " + std::to_string(i));
    readOne(e);
  }
}

}  // namespace

// Messages are added to whatever `errors` already holds. The document may be partly filled when
// problems occur: sound records are returned beside the messages about the rest, and an unknown
// top-level key drops nothing. Callers have to look at `errors` to know whether all of it was
// read.
AnimationDocument AnimationDocumentReader::Read(std::string_view text, const std::string& source,
                                                std::vector<std::string>& errors) {
  AnimationDocument doc;
  // Entries refer into this tree, so it has to live until the last list is read. The records copy
  // their strings and do not depend on it afterwards.
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {  // a number beyond a double is out_of_range
    errors.push_back(source + ": not valid JSON: " + e.what());
    return doc;
  }
  // When the top level is not an object, this reports it once and the three lists below come out
  // empty.
  Entry file(root, source, errors);
  file.Allow({"clips", "controllers", "clipSets"});
  ReadList(file, "clips", "clip", [&](Entry& e) { ReadClip(e, doc, source); });
  ReadList(file, "controllers", "controller", [&](Entry& e) { ReadController(e, doc, source); });
  ReadList(file, "clipSets", "clip set", [&](Entry& e) { ReadClipSet(e, doc, source); });
  return doc;
}

}  // namespace engine
