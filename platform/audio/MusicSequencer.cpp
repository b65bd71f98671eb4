/*
 * Renders a song written as JSON into a seamless loop, mono unless a track is panned. Instruments
 * and patterns are read first because tracks name them. For each track, tokens become bars, bars
 * become notes with a start and a held time, and each distinct note is synthesised once, kept in a
 * NoteCache and added to the track's bus, its tail wrapping round to the loop's start. The echo is
 * worked out over the bus, both are panned into the loop, and Master sets the final level. Failed
 * checks throw a SynthError that says where in the song they arose.
 */
#include "platform/audio/MusicSequencer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>
#include <vector>

#include "platform/audio/PanLaw.hpp"
#include "platform/audio/Synth.hpp"
#include "platform/audio/SynthError.hpp"
#include "platform/audio/SynthPatchReader.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Instrument records are written at middle C; a note scales them to its own pitch.
constexpr float REFERENCE_FREQUENCY = 261.6256f;
constexpr float PEAK_LIMIT = 0.95f;

// Built-in drums, written as records so they go through the same checks as authored ones.
constexpr const char* BUILT_IN_DRUMS = R"({
  "kick": {"percussive": true, "layers": [
    {"wave": "sine", "frequency": 150, "frequencyEnd": 42, "sweepTime": 0.12, "length": 0.02, "gain": 1.0,
     "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 1, "release": 0.25}},
    {"wave": "noise", "length": 0.004, "gain": 0.3, "lowpass": 3000,
     "envelope": {"attack": 0.0005, "decay": 0.004, "sustain": 0, "release": 0}}]},
  "snare": {"percussive": true, "layers": [
    {"wave": "triangle", "frequency": 190, "frequencyEnd": 150, "length": 0.02, "gain": 0.5,
     "envelope": {"attack": 0.001, "decay": 0.02, "sustain": 1, "release": 0.08}},
    {"wave": "noise", "length": 0.01, "gain": 0.6, "highpass": 1200, "lowpass": 9000,
     "envelope": {"attack": 0.001, "decay": 0.01, "sustain": 1, "release": 0.16}}]},
  "hat": {"percussive": true, "layers": [
    {"wave": "noise", "length": 0.005, "gain": 0.35, "highpass": 7000,
     "envelope": {"attack": 0.0005, "decay": 0.005, "sustain": 1, "release": 0.04}}]}
})";

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw SynthError(where + ": " + what); }

// Rest ends the notes being held, Hold lengthens them by one step, and Notes ends them and starts
// new ones.
enum class StepKind { Rest, Hold, Notes };

struct Step {
  StepKind kind = StepKind::Rest;
  std::vector<float> frequencies;  // 0: the instrument's own pitch
};
using Bar = std::vector<Step>;

struct Note {
  double start;  // seconds into the loop
  // Seconds the note is held: its own step plus each Hold step that follows.
  double gate;
  // In hertz after transposing; 0 leaves the instrument at the pitch it was written in.
  float frequency;
};

struct Song {
  std::string name;
  double barSeconds = 2.0;
  int bars = 8;
  float gain = 1.0f;
};

float Number(const json& object, const char* key, float fallback, float min, float max, const std::string& where) {
  const auto it = object.find(key);
  // Only a missing key gives the fallback. A null, a text or a number out of range is an error and
  // is not clamped.
  if (it == object.end()) return fallback;
  if (!it->is_number() || !(it->get<double>() >= min && it->get<double>() <= max)) {
    Fail(where + "." + key, "must be a number in [" + json(min).dump() + ", " + json(max).dump() + "]");
  }
  return static_cast<float>(it->get<double>());
}

// Refusing unknown names turns a misspelt optional field into an error, where Number would quietly
// use its fallback. It also proves that the value is an object, which the lookups after it rely
// on.
void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed, const std::string& where) {
  if (!object.is_object()) Fail(where, "must be an object");
  for (const auto& item : object.items()) {
    if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) Fail(where + "." + item.key(), "unknown field");
  }
}

// Reads one token of a pattern: "." rests, "-" holds, "x" strikes the instrument at its own pitch,
// and notes joined by "+" sound together, so "C4+E4+G4" is one step with three frequencies.
Step ReadStep(const std::string& token, const std::string& where) {
  if (token == ".") return {StepKind::Rest, {}};
  if (token == "-") return {StepKind::Hold, {}};
  if (token == "x") return {StepKind::Notes, {0.0f}};
  Step step{StepKind::Notes, {}};
  std::stringstream parts(token);
  std::string note;
  while (std::getline(parts, note, '+')) {
    const float frequency = MusicSequencer::NoteFrequency(note);
    // NoteFrequency gives 0 for a note it cannot read. It has to be stopped here, since 0 in a
    // Step means the instrument's own pitch.
    if (frequency <= 0.0f) Fail(where, "bad note '" + note + "'");
    step.frequencies.push_back(frequency);
  }
  return step;
}

// Tokens are split at white space, so a bar line has to stand apart: "C4 - | E4 ." is two bars of
// two steps, while "C4|E4" is a single token and fails as a bad note.
std::vector<Bar> ReadPattern(const json& text, const std::string& where) {
  if (!text.is_string()) Fail(where, "must be a text of notes");
  std::vector<Bar> bars(1);
  std::stringstream tokens(text.get<std::string>());
  std::string token;
  while (tokens >> token) {
    if (token == "|") {
      bars.emplace_back();
      continue;
    }
    const std::string at = where + " (bar " + std::to_string(bars.size()) + ", step " +
                           std::to_string(bars.back().size() + 1) + ")";
    bars.back().push_back(ReadStep(token, at));
  }
  // An empty text or a bar line at either end leaves a bar without steps. It is refused because
  // TrackNotes divides the bar's time by its number of steps.
  for (size_t i = 0; i < bars.size(); ++i) {
    if (bars[i].empty()) Fail(where, "bar " + std::to_string(i + 1) + " has no steps");
  }
  return bars;
}

std::map<std::string, SynthPatch> ReadInstruments(const json& song, const std::string& where) {
  std::map<std::string, SynthPatch> instruments;
  const json drums = json::parse(BUILT_IN_DRUMS);
  // The drums go in first, so that a song's own instrument called "kick" replaces the built-in
  // one.
  for (const auto& [name, record] : drums.items()) {
    instruments[name] = SynthPatchReader::Read(record.dump(), "drum " + name, false);
  }
  const auto it = song.find("instruments");
  if (it == song.end()) return instruments;
  if (!it->is_object()) Fail(where + ".instruments", "must be an object of sound records");
  for (const auto& [name, record] : it->items()) {
    SynthPatch patch = SynthPatchReader::Read(record.dump(), where + ".instruments." + name, false);
    patch.name = name;
    instruments[name] = std::move(patch);
  }
  return instruments;
}

std::map<std::string, std::vector<Bar>> ReadPatterns(const json& song, const std::string& where) {
  std::map<std::string, std::vector<Bar>> patterns;
  const auto it = song.find("patterns");
  if (it == song.end()) return patterns;
  if (!it->is_object()) Fail(where + ".patterns", "must be an object of pattern texts");
  for (const auto& [name, text] : it->items()) patterns[name] = ReadPattern(text, where + ".patterns." + name);
  return patterns;
}

std::vector<Bar> TrackBars(const json& track, const std::map<std::string, std::vector<Bar>>& patterns,
                           const std::string& where) {
  const bool inline_ = track.contains("pattern"), sequenced = track.contains("sequence");
  // Equal flags mean that both fields are there or neither is; exactly one is wanted.
  if (inline_ == sequenced) Fail(where, "needs either \"pattern\" or \"sequence\"");
  if (inline_) return ReadPattern(track["pattern"], where + ".pattern");
  const json& sequence = track["sequence"];
  if (!sequence.is_array() || sequence.empty()) Fail(where + ".sequence", "must be a list of pattern names");
  std::vector<Bar> bars;
  for (size_t i = 0; i < sequence.size(); ++i) {
    const std::string at = where + ".sequence[" + std::to_string(i) + "]";
    // An entry that is not a text takes the same path as an unknown name, so the error below
    // covers both.
    const auto found = sequence[i].is_string() ? patterns.find(sequence[i].get<std::string>()) : patterns.end();
    if (found == patterns.end()) Fail(at, "unknown pattern " + sequence[i].dump());
    // Patterns are laid end to end: a sequence naming a two-bar pattern three times gives six
    // bars.
    bars.insert(bars.end(), found->second.begin(), found->second.end());
  }
  return bars;
}

// Walks the song's bars, cycling the track's bars, and turns steps into notes with their held time.
std::vector<Note> TrackNotes(const std::vector<Bar>& bars, const Song& song, float transpose) {
  std::vector<Note> notes;
  // Indices rather than pointers, because notes may move its elements as it grows. The list
  // outlives the bar, so a "-" that opens the next bar still lengthens the chord before it.
  std::vector<size_t> open;  // notes still held by "-"
  const float scale = std::exp2(transpose / 12.0f);
  for (int b = 0; b < song.bars; ++b) {
    // A track shorter than the song repeats: three bars in a song of eight play as 0, 1, 2, 0, 1,
    // 2, 0, 1.
    const Bar& bar = bars[static_cast<size_t>(b) % bars.size()];
    // The steps of a bar share its time evenly, whatever their number: in a bar of 2 s, four steps
    // last 0.5 s each, so "C4 - - ." holds its note for 1.5 s.
    const double step = song.barSeconds / static_cast<double>(bar.size());
    for (size_t s = 0; s < bar.size(); ++s) {
      const double start = b * song.barSeconds + static_cast<double>(s) * step;
      if (bar[s].kind == StepKind::Hold) {
        // After a rest, or at the very start of the song, nothing is open and the step is silent.
        for (size_t i : open) notes[i].gate += step;
        continue;
      }
      open.clear();
      if (bar[s].kind == StepKind::Rest) continue;
      for (float f : bar[s].frequencies) {
        open.push_back(notes.size());
        // A frequency of 0 is passed on as it is, so transposing leaves "x" steps alone.
        notes.push_back({start, step, f > 0.0f ? f * scale : 0.0f});
      }
    }
  }
  return notes;
}

/// Renders each distinct note once; songs repeat the same notes many times.
class NoteCache {
 public:
  const std::vector<float>& Get(const SynthPatch& patch, const Note& note) {
    // The held time is compared in whole samples, so that tiny rounding differences between sums
    // of steps do not render the same note again.
    const auto gateSamples = static_cast<long>(note.gate * Synth::SAMPLE_RATE);
    // The patch is known by its address, so the instrument map has to stay in place and unchanged
    // for as long as the cache is used.
    const auto key = std::make_tuple(&patch, note.frequency, gateSamples);
    auto it = rendered_.find(key);
    if (it != rendered_.end()) return it->second;
    SynthPatch dry = patch;
    // The echo is taken off the copy because EchoWrapped adds it once for the whole track; left
    // on, it would sound twice.
    dry.echo = SynthPatch::Echo{};
    Synth::Options options;
    // C5, at about 523.25 Hz, gives a scale of 2: the record plays an octave above where it was
    // written.
    options.pitchScale = note.frequency > 0.0f ? note.frequency / REFERENCE_FREQUENCY : 1.0f;
    options.gate = static_cast<float>(note.gate);
    // Follows the order in which distinct notes first appear, so the same song gets the same seeds
    // on each render.
    options.seed = static_cast<uint32_t>(rendered_.size() + 1);
    // The reference stays valid as more notes are added, because a std::map does not move its
    // elements.
    return rendered_.emplace(key, Synth::Render(dry, options)).first->second;
  }

 private:
  std::map<std::tuple<const SynthPatch*, float, long>, std::vector<float>> rendered_;
};

// Adds a sound to the loop in runs that stop at the loop's end and go on from its start. With a
// loop of 100 samples, an offset of 90 and a sound of 30, 10 go to the end and 20 to the front. A
// sound longer than the loop goes round more than once. The loop must not be empty, as the offset
// is taken modulo its size.
void MixWrapped(const std::vector<float>& sound, size_t offset, float gain, std::vector<float>& loop) {
  size_t at = offset % loop.size();
  for (size_t i = 0; i < sound.size();) {
    const size_t run = std::min(sound.size() - i, loop.size() - at);
    for (size_t k = 0; k < run; ++k) loop[at + k] += sound[i + k] * gain;
    i += run;
    at = 0;
  }
}

// The instrument's echo runs once over its whole track, as on a mixing desk, rather than on
// every note. Two passes over the loop let the echo of its end ring into its start. Returns the
// echo alone, at its mix level.
std::vector<float> EchoWrapped(const SynthPatch::Echo& echo, const std::vector<float>& track) {
  const auto delay = static_cast<size_t>(echo.delay * Synth::SAMPLE_RATE);
  const size_t length = track.size();
  std::vector<float> line(length, 0.0f), wet(length, 0.0f);
  // A delay as long as the loop or longer gives no echo, since the line reaches back less than one
  // turn.
  if (echo.delay <= 0.0f || delay == 0 || delay >= length) return wet;
  for (size_t pass = 0; pass < 2; ++pass) {
    for (size_t at = 0; at < length; ++at) {
      const bool ready = pass > 0 || at >= delay;
      // With a length of 100 and a delay of 30, position 10 reads slot 80. In the first pass that
      // slot is not yet written, so the echo is silence; in the second it still holds the first
      // pass's end.
      const float delayed = ready ? line[at >= delay ? at - delay : at + length - delay] : 0.0f;
      line[at] = track[at] + echo.feedback * delayed;
      // The second pass overwrites what the first stored, so the first serves only to fill the
      // line.
      wet[at] = delayed;
    }
  }
  for (float& w : wet) w *= echo.mix;
  return wet;
}

Song ReadSong(const json& record, const std::string& where) {
  CheckKeys(record, {"name", "tempo", "beatsPerBar", "bars", "gain", "instruments", "patterns", "tracks"}, where);
  Song song;
  if (!record.contains("name") || !record["name"].is_string() || record["name"].get<std::string>().empty()) {
    Fail(where, "needs a \"name\"");
  }
  song.name = record["name"].get<std::string>();
  const float tempo = Number(record, "tempo", 120.0f, 30.0f, 300.0f, where);
  // Rounded to whole beats, so 3.6 counts as 4.
  const float beats = std::round(Number(record, "beatsPerBar", 4.0f, 1.0f, 16.0f, where));
  // Four beats at a tempo of 120 make a bar of 2 s.
  song.barSeconds = beats * 60.0 / tempo;
  // The fraction is cut off: 8.9 gives 8 bars.
  song.bars = static_cast<int>(Number(record, "bars", 8.0f, 1.0f, 128.0f, where));
  song.gain = Number(record, "gain", 1.0f, 0.0f, 8.0f, where);
  return song;
}

/// What every track of a song reads.
struct Score {
  // These refer to Render's own variables, so a Score must not outlive that call.
  const Song& song;
  const std::map<std::string, SynthPatch>& instruments;
  const std::map<std::string, std::vector<Bar>>& patterns;
};

/// The loop's two sides; a song whose tracks all sit in the middle keeps them equal.
struct Stereo {
  std::vector<float> left;
  std::vector<float> right;
};

// A track sits at its pan and its echo answers from the other side, which widens the room.
void MixTrack(const json& track, const std::string& where, const Score& score, NoteCache& cache, Stereo& loop) {
  // Has to come first: asking a JSON value that is not an object for a field by name with a
  // default throws the library's error instead of a SynthError.
  CheckKeys(track, {"instrument", "pattern", "sequence", "gain", "transpose", "pan"}, where);
  const auto name = track.value("instrument", json()).is_string() ? track["instrument"].get<std::string>() : "";
  const auto instrument = score.instruments.find(name);
  if (instrument == score.instruments.end()) Fail(where + ".instrument", "unknown instrument '" + name + "'");
  const float gain = Number(track, "gain", 1.0f, 0.0f, 4.0f, where);
  const float transpose = Number(track, "transpose", 0.0f, -48.0f, 48.0f, where);
  const float pan = Number(track, "pan", 0.0f, -1.0f, 1.0f, where);
  // Each track has its own bus, because its echo must hear this track alone and the panning comes
  // after it.
  std::vector<float> bus(loop.left.size(), 0.0f);
  for (const Note& note : TrackNotes(TrackBars(track, score.patterns, where), score.song, transpose)) {
    const auto offset = static_cast<size_t>(note.start * Synth::SAMPLE_RATE);
    MixWrapped(cache.Get(instrument->second, note), offset, gain, bus);
  }
  const std::vector<float> wet = EchoWrapped(instrument->second.echo, bus);
  // A track at 0.5 has its echo at -0.5; at 0 both sit in the middle.
  const PanLaw dry = PanLaw::At(pan), echo = PanLaw::At(-pan);
  for (size_t i = 0; i < bus.size(); ++i) {
    loop.left[i] += bus[i] * dry.left + wet[i] * echo.left;
    loop.right[i] += bus[i] * dry.right + wet[i] * echo.right;
  }
}

bool AnyTrackPanned(const json& tracks) {
  return std::any_of(tracks.begin(), tracks.end(), [](const json& track) {
    // A pan written as 0 counts as none, so it does not turn the song into stereo.
    return track.is_object() && track.contains("pan") && track["pan"].is_number() && track["pan"].get<double>() != 0.0;
  });
}

// Tracks are balanced against each other by their gains; only an overloaded sum is scaled down.
void Master(float gain, std::vector<float>& loop) {
  float peak = 0.0f;
  for (float& s : loop) peak = std::max(peak, std::fabs(s *= gain));
  // A peak of 1.9 halves the samples; a quieter loop keeps its level and is not raised. The test
  // also keeps a silent loop from dividing by zero.
  if (peak > PEAK_LIMIT) {
    for (float& s : loop) s *= PEAK_LIMIT / peak;
  }
}

}  // namespace

AudioClip MusicSequencer::Render(std::string_view jsonText) {
  const json record = json::parse(jsonText, nullptr, false);
  const bool named = record.is_object() && record.contains("name") && record["name"].is_string();
  // Only picks the name used in error messages. Text that does not parse goes on as "song", and
  // the other Render reports it.
  return Render(jsonText, named ? record["name"].get<std::string>() : "song");
}

AudioClip MusicSequencer::Render(std::string_view jsonText, const std::string& context) {
  const json record = json::parse(jsonText, nullptr, false);
  if (record.is_discarded()) Fail(context, "not valid JSON");
  const Song song = ReadSong(record, context);
  const auto instruments = ReadInstruments(record, context);
  const auto patterns = ReadPatterns(record, context);
  const auto tracks = record.find("tracks");
  if (tracks == record.end() || !tracks->is_array() || tracks->empty()) Fail(context, "needs a list of \"tracks\"");

  const auto frames = static_cast<size_t>(song.barSeconds * song.bars * Synth::SAMPLE_RATE);
  Stereo loop{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
  NoteCache cache;
  for (size_t t = 0; t < tracks->size(); ++t) {
    const std::string where = context + ".tracks[" + std::to_string(t) + "]";
    MixTrack((*tracks)[t], where, {song, instruments, patterns}, cache, loop);
  }
  if (!AnyTrackPanned(*tracks)) {
    // With no track panned the two sides are equal, so the left one alone serves as the mono clip.
    Master(song.gain, loop.left);
    return AudioClip(song.name, std::move(loop.left), Synth::SAMPLE_RATE);
  }
  std::vector<float> interleaved(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    interleaved[i * 2] = loop.left[i];
    interleaved[i * 2 + 1] = loop.right[i];
  }
  // Both sides are mastered in one buffer, so they share one scale and the balance between them is
  // kept.
  Master(song.gain, interleaved);
  return AudioClip(song.name, std::move(interleaved), Synth::SAMPLE_RATE, 2);
}

// Reads a capital letter, an optional "#" or "b", and one octave digit from 0 to 8; 0 means the
// text is not such a note. The letter's semitone and the octave give a MIDI number: A4 is 5 * 12 +
// 9 = 69, exactly 440 Hz, and C4 is 60.
float MusicSequencer::NoteFrequency(std::string_view note) {
  static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0f;
  int semitone = SEMITONES[note[0] - 'A'];
  size_t i = 1;
  // The index moves past the sign only when there is one: "Bb3" is 11 - 1 = 10 semitones above C3.
  if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
  // The length is tested before the digit is read, so a note that ends at its sign, such as "C#",
  // is refused without reading past the text.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return 0.0f;
  const int midi = (note[i] - '0' + 1) * 12 + semitone;
  return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

}  // namespace engine
