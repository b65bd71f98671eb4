#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/audio/SynthPatch.hpp"

namespace engine {

/// Reads sound records from JSON, refusing unknown keys, wrong types and values out of range.
class SynthPatchReader {
 public:
  /// The record as a patch; throws SynthError naming `context` (the entry) and the bad field.
  /// A record read as an instrument may leave out its name.
  static SynthPatch Read(const nlohmann::json& record, const std::string& context, bool needsName = true);
  /// The entry name to use in messages about `record`: its "name", or `fallback`.
  static std::string EntryName(const nlohmann::json& record, const std::string& fallback);
};

}  // namespace engine
