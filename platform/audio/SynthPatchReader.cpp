/*
 * Checks a JSON sound record field by field and fills a SynthPatch, throwing SynthError at the
 * first fault. The readers pass down a path such as "Step.layers[0].lowpass" that grows with the
 * nesting and opens the error message. Small typed helpers return a fallback for a missing key and
 * refuse a wrong type or range. ReadRecord drives them, first refusing unknown keys, then reading
 * the patch-wide fields, then gathering layers and bursts into one list. The rendering code leans
 * on the limits set here, such as an echo feedback below 1.
 */
#include "platform/audio/SynthPatchReader.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/audio/SynthError.hpp"

namespace engine {

namespace {

using Waveform = SynthPatch::Waveform;
using SweepCurve = SynthPatch::SweepCurve;
using Envelope = SynthPatch::Envelope;
using FilterSweep = SynthPatch::FilterSweep;
using SynthLayer = SynthPatch::Layer;
using Echo = SynthPatch::Echo;
using Repeat = SynthPatch::Repeat;
using Jitter = SynthPatch::Jitter;

using nlohmann::json;

// Bounds each time field on its own, not the sound: a layer may start at 60 s, be held for 60 s
// and release for another 60 s.
constexpr float MAX_SECONDS = 60.0f;
constexpr float MAX_HERTZ = 22050.0f;

// Being marked as never returning lets Choice end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw SynthError(where + ": " + what); }

std::string Field(const std::string& where, std::string_view key) { return where + "." + std::string(key); }

// Unknown keys are refused: a misspelt field would otherwise be a silent default.
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed, const std::string& where) {
  // Readers call this before looking up fields, so past this point they can treat the value as an
  // object. A new field has to be added both to the reader and to its list of allowed keys.
  if (!object.is_object()) Fail(where, "must be an object");
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
      Fail(Field(where, item.key()), "unknown field");
    }
  }
}

// The fallback is returned without a range check, so it may lie outside the range to mark absence.
// For example, frequencyEnd has a minimum of 1 but falls back to 0, meaning no sweep; a 0 written
// in the record is refused.
float Number(const json& object, std::string_view key, float fallback, float min, float max, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(Field(where, key), "must be a number");
  const double value = it->get<double>();  // compared before narrowing: a huge double has no float
  // Written as a negated "inside" test so that a NaN, which fails every comparison, would be
  // refused too.
  if (!(value >= min && value <= max)) {
    Fail(Field(where, key), "must lie in [" + json(min).dump() + ", " + json(max).dump() + "], not " + it->dump());
  }
  return static_cast<float>(value);
}

int Whole(const json& object, std::string_view key, int fallback, int min, int max, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  // Accepts 3.0 as well as 3. The value then passes through a float in Number, which is exact for
  // whole numbers only up to 16777216, so the ranges given must stay below that; the largest in
  // use is 1000000.
  if (!it->is_number_integer() && !(it->is_number() && std::floor(it->get<double>()) == it->get<double>())) {
    Fail(Field(where, key), "must be a whole number");
  }
  return static_cast<int>(Number(object, key, static_cast<float>(fallback), static_cast<float>(min),
                                 static_cast<float>(max), where));
}

// Only JSON true and false count; 0, 1 and the text "true" are refused.
bool Flag(const json& object, std::string_view key, bool fallback, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(Field(where, key), "must be true or false");
  return it->get<bool>();
}

template <typename Enum>
Enum Choice(const json& object, std::string_view key, Enum fallback,
            std::initializer_list<std::pair<std::string_view, Enum>> choices, const std::string& where) {
  // Names must match exactly, including case. The list for the message is built during the search,
  // and a value that is not a string matches nothing and ends in the same error.
  const auto it = object.find(key);
  if (it == object.end()) return fallback;
  std::string names;
  for (const auto& [name, value] : choices) {
    if (it->is_string() && it->get<std::string>() == name) return value;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  Fail(Field(where, key), "must be one of " + names + ", not " + it->dump());
}

// A cutoff is a number, or {"from", "to"} to glide.
FilterSweep Filter(const json& object, std::string_view key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) return {};
  const std::string at = Field(where, key);
  if (it->is_number()) {
    // One number sets both ends of the glide, which holds the cutoff constant.
    const float cutoff = Number(object, key, 0.0f, 1.0f, MAX_HERTZ, where);
    return {cutoff, cutoff};
  }
  CheckKeys(*it, {"from", "to"}, at);
  // The fallback of 0 lies below the allowed minimum, so it can only mean that the key is missing.
  // Without the check that follows, the filter would silently be off.
  const float from = Number(*it, "from", 0.0f, 1.0f, MAX_HERTZ, at);
  if (from == 0.0f) Fail(at, "needs \"from\"");
  // A missing "to" falls back to "from", giving a fixed cutoff.
  return {from, Number(*it, "to", from, 1.0f, MAX_HERTZ, at)};
}

// Fields left out keep the defaults of the struct, so {"release": 0.2} still has an attack of
// 0.005 s.
Envelope ReadEnvelope(const json& object, const std::string& where) {
  Envelope e;
  const auto it = object.find("envelope");
  if (it == object.end()) return e;
  const std::string at = Field(where, "envelope");
  CheckKeys(*it, {"attack", "decay", "sustain", "release"}, at);
  e.attack = Number(*it, "attack", e.attack, 0.0f, MAX_SECONDS, at);
  e.decay = Number(*it, "decay", e.decay, 0.0f, MAX_SECONDS, at);
  e.sustain = Number(*it, "sustain", e.sustain, 0.0f, 1.0f, at);
  e.release = Number(*it, "release", e.release, 0.0f, MAX_SECONDS, at);
  return e;
}

// The mere presence of the object turns vibrato on: {} gives 5 Hz at 0.3 semitones, while a
// missing key leaves the depth at 0, which is off.
void ReadVibrato(const json& object, SynthLayer& layer, const std::string& where) {
  const auto it = object.find("vibrato");
  if (it == object.end()) return;
  const std::string at = Field(where, "vibrato");
  CheckKeys(*it, {"rate", "depth"}, at);
  layer.vibratoRate = Number(*it, "rate", 5.0f, 0.0f, 100.0f, at);
  layer.vibratoDepth = Number(*it, "depth", 0.3f, 0.0f, 24.0f, at);
}

SynthLayer ReadLayer(const json& object, const std::string& where) {
  CheckKeys(object,
            {"wave", "start", "length", "gain", "frequency", "frequencyEnd", "sweep", "sweepTime", "duty", "vibrato",
             "envelope", "lowpass", "highpass", "distortion"},
            where);
  SynthLayer layer;
  // Read before the frequency, whose default and minimum depend on the wave.
  layer.wave = Choice(object, "wave", Waveform::Sine,
                      {{"sine", Waveform::Sine},
                       {"square", Waveform::Square},
                       {"saw", Waveform::Saw},
                       {"triangle", Waveform::Triangle},
                       {"noise", Waveform::Noise}},
                      where);
  const bool noise = layer.wave == Waveform::Noise;
  layer.start = Number(object, "start", 0.0f, 0.0f, MAX_SECONDS, where);
  layer.length = Number(object, "length", layer.length, 0.0f, MAX_SECONDS, where);
  layer.gain = Number(object, "gain", 1.0f, 0.0f, 4.0f, where);
  // Noise may have a frequency of 0, its default, for white noise. The other waves default to 440
  // and need at least 1.
  layer.frequency = Number(object, "frequency", noise ? 0.0f : 440.0f, noise ? 0.0f : 1.0f, MAX_HERTZ, where);
  layer.frequencyEnd = Number(object, "frequencyEnd", 0.0f, 1.0f, MAX_HERTZ, where);
  // Can only happen for noise. A sweep from 0 has no ratio to follow, and the renderer would
  // ignore the end frequency.
  if (layer.frequencyEnd > 0 && layer.frequency == 0) Fail(Field(where, "frequencyEnd"), "needs a frequency");
  layer.curve = Choice(object, "sweep", SweepCurve::Exponential,
                       {{"linear", SweepCurve::Linear}, {"exponential", SweepCurve::Exponential}}, where);
  layer.sweepTime = Number(object, "sweepTime", 0.0f, 0.0f, MAX_SECONDS, where);
  // The limits keep a square wave from becoming a constant level.
  layer.duty = Number(object, "duty", 0.5f, 0.01f, 0.99f, where);
  ReadVibrato(object, layer, where);
  layer.envelope = ReadEnvelope(object, where);
  layer.lowpass = Filter(object, "lowpass", where);
  layer.highpass = Filter(object, "highpass", where);
  layer.distortion = Number(object, "distortion", 0.0f, 0.0f, 1.0f, where);
  return layer;
}

// A burst is shorthand for a short noise hit with a fast attack and a decay over its length.
SynthLayer ReadBurst(const json& object, const std::string& where) {
  CheckKeys(object, {"start", "length", "gain", "lowpass", "highpass"}, where);
  SynthLayer layer;
  layer.wave = Waveform::Noise;
  // The struct's default of 440 would turn the burst into pitched sample-and-hold noise.
  layer.frequency = 0.0f;
  layer.start = Number(object, "start", 0.0f, 0.0f, MAX_SECONDS, where);
  layer.length = Number(object, "length", 0.03f, 0.001f, MAX_SECONDS, where);
  layer.gain = Number(object, "gain", 1.0f, 0.0f, 4.0f, where);
  // The decay lasts as long as the burst and falls to a sustain of 0, so no release is needed.
  // With the default 0.03 s, the level at the end of the hold is (0.001 / 0.03) squared, about 0.1
  // %.
  layer.envelope = Envelope{0.001f, layer.length, 0.0f, 0.0f};
  layer.lowpass = Filter(object, "lowpass", where);
  layer.highpass = Filter(object, "highpass", where);
  return layer;
}

// Appends to what is already in the list, so several keys can feed one. The index goes into the
// path, as in "Step.bursts[1]"; an empty list adds nothing and is not an error here.
void ReadList(const json& record, std::string_view key, const std::string& where, std::vector<SynthLayer>& out,
              SynthLayer (*read)(const json&, const std::string&)) {
  const auto it = record.find(key);
  if (it == record.end()) return;
  if (!it->is_array()) Fail(Field(where, key), "must be a list");
  for (size_t i = 0; i < it->size(); ++i) {
    out.push_back(read((*it)[i], where + "." + std::string(key) + "[" + std::to_string(i) + "]"));
  }
}

Echo ReadEcho(const json& record, const std::string& where) {
  Echo echo;
  const auto it = record.find("echo");
  if (it == record.end()) return echo;
  const std::string at = Field(where, "echo");
  CheckKeys(*it, {"delay", "feedback", "mix"}, at);
  // An echo object without a delay gets 0.1 s, whereas a missing object keeps the struct's 0,
  // which is off.
  echo.delay = Number(*it, "delay", 0.1f, 0.001f, 2.0f, at);
  // Feedback must stay below 1, or the echoes would not die away and the tail length computed from
  // its logarithm would make no sense.
  echo.feedback = Number(*it, "feedback", echo.feedback, 0.0f, 0.95f, at);
  echo.mix = Number(*it, "mix", echo.mix, 0.0f, 1.0f, at);
  return echo;
}

Repeat ReadRepeat(const json& record, const std::string& where) {
  Repeat repeat;
  const auto it = record.find("repeat");
  if (it == record.end()) return repeat;
  const std::string at = Field(where, "repeat");
  CheckKeys(*it, {"count", "interval", "decay"}, at);
  // An empty repeat object means two plays; the struct's default of 1 means no repeat.
  repeat.count = Whole(*it, "count", 2, 1, 32, at);
  repeat.interval = Number(*it, "interval", repeat.interval, 0.001f, 5.0f, at);
  repeat.decay = Number(*it, "decay", repeat.decay, 0.0f, 1.0f, at);
  return repeat;
}

Jitter ReadJitter(const json& record, const std::string& where) {
  Jitter jitter;
  const auto it = record.find("jitter");
  if (it == record.end()) return jitter;
  const std::string at = Field(where, "jitter");
  CheckKeys(*it, {"pitch", "length", "filter"}, at);
  jitter.pitch = Number(*it, "pitch", jitter.pitch, 0.0f, 0.5f, at);
  jitter.length = Number(*it, "length", jitter.length, 0.0f, 0.5f, at);
  jitter.filter = Number(*it, "filter", jitter.filter, 0.0f, 0.9f, at);
  return jitter;
}

// Runs before the record is checked, so it must accept a value of the wrong type. A bad name gives
// the fallback here and is refused later by ReadRecord.
std::string EntryName(const json& record, const std::string& fallback) {
  if (record.is_object()) {
    const auto it = record.find("name");
    if (it != record.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  }
  return fallback;
}

json ParseRecord(std::string_view text, const std::string& context) {
  // The false turns off the parser's exceptions; bad text comes back as a discarded value and is
  // reported as a SynthError like other faults.
  json record = json::parse(text, nullptr, false);
  if (record.is_discarded()) Fail(context, "not valid JSON");
  return record;
}

SynthPatch ReadRecord(const json& record, const std::string& context, bool needsName) {
  CheckKeys(record,
            {"name", "variants", "length", "gain", "distortion", "percussive", "seed", "lowpass", "highpass", "repeat",
             "echo", "jitter", "layers", "bursts"},
            context);
  SynthPatch patch;
  // A name that is present must be valid even when none is needed; without one, patch.name stays
  // empty.
  if (const auto it = record.find("name"); it != record.end()) {
    if (!it->is_string() || it->get<std::string>().empty()) Fail(Field(context, "name"), "must be a non-empty text");
    patch.name = it->get<std::string>();
  } else if (needsName) {
    Fail(context, "needs a \"name\"");
  }
  patch.variants = Whole(record, "variants", 0, 0, 99, context);
  patch.length = Number(record, "length", 0.0f, 0.0f, MAX_SECONDS, context);
  patch.gain = Number(record, "gain", 1.0f, 0.0f, 8.0f, context);
  patch.distortion = Number(record, "distortion", 0.0f, 0.0f, 1.0f, context);
  patch.percussive = Flag(record, "percussive", false, context);
  patch.seed = static_cast<uint32_t>(Whole(record, "seed", 0, 0, 1000000, context));
  patch.lowpass = Filter(record, "lowpass", context);
  patch.highpass = Filter(record, "highpass", context);
  patch.repeat = ReadRepeat(record, context);
  patch.echo = ReadEcho(record, context);
  patch.jitter = ReadJitter(record, context);
  // Layers come before bursts in the shared list. The renderer seeds noise by position in it, so
  // swapping these two lines would change how existing records sound.
  ReadList(record, "layers", context, patch.layers, ReadLayer);
  ReadList(record, "bursts", context, patch.layers, ReadBurst);
  if (patch.layers.empty()) Fail(context, "needs at least one of \"layers\" or \"bursts\"");
  return patch;
}

}  // namespace

// The caller's context is used as it stands at the start of each error path, even if the record
// has a name.
SynthPatch SynthPatchReader::Read(std::string_view recordText, const std::string& context, bool needsName) {
  return ReadRecord(ParseRecord(recordText, context), context, needsName);
}

// Parses first so that the record's own name can label later errors; text that does not parse is
// reported under the fallback.
SynthPatch SynthPatchReader::ReadNamed(std::string_view recordText, const std::string& fallback) {
  const json record = ParseRecord(recordText, fallback);
  return ReadRecord(record, EntryName(record, fallback), true);
}

}  // namespace engine
