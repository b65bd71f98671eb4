#pragma once
#include <string>
#include <string_view>

#include "platform/audio/SynthPatch.hpp"

namespace engine {

/// Reads sound records from JSON text, refusing unknown keys, wrong types and values out of range.
class SynthPatchReader {
 public:
  /// The record as a patch; throws SynthError naming `context` (the entry) and the bad field.
  /// A record read as an instrument may leave out its name.
  static SynthPatch Read(std::string_view recordText, const std::string& context, bool needsName = true);
  /// As `Read`, with the record's own name as the context, or `fallback` when it has none.
  static SynthPatch ReadNamed(std::string_view recordText, const std::string& fallback);
};

}  // namespace engine
