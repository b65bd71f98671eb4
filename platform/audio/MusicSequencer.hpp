#pragma once
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.hpp"

namespace engine {

/// Renders a looping music track from a song record: a tempo, a number of bars, instruments that
/// are sound records, patterns of notes in text, and tracks that play patterns on instruments.
/// Notes still ringing at the end of the loop wrap into its start, so the clip loops without a seam.
///
/// A pattern is one or more bars separated by "|"; each bar is split evenly into its steps:
/// a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (the instrument at its own pitch),
/// "." (rest) or "-" (hold the previous note one more step). "kick", "snare" and "hat" are
/// built-in instruments. A track's "pan" (-1 left to 1 right) places it between the speakers,
/// its echo on the other side; a song with any panned track renders in stereo.
class MusicSequencer {
 public:
  /// The song in `jsonText`; throws SynthError naming the song and the field at fault.
  static AudioClip Render(std::string_view jsonText);
  /// As above, with `context` naming the song in errors.
  static AudioClip Render(std::string_view jsonText, const std::string& context);
  /// Frequency of a note name such as "A4" (440 Hz) or "C#3"; 0 when it is not a note.
  static float NoteFrequency(std::string_view note);
};

}  // namespace engine
