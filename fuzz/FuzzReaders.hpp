#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// One entry point per reader of outside bytes, shared by the libFuzzer targets and the seeded
/// mutation test. A reader may refuse the bytes; it must never crash, hang or trip a sanitizer.
namespace fuzz {

struct Target {
  const char* name;
  void (*run)(std::string_view bytes);
  /// Where the seeds are, under the assets folder: a file or a folder of files (none: made in code).
  const char* seeds;
  /// The extension of seed files in a folder (".json").
  const char* extension;
};

const std::vector<Target>& Targets();
/// Feeds `bytes` to the target with the log held back.
void Run(const Target& target, std::string_view bytes);
const Target* FindTarget(std::string_view name);
/// The seed inputs of `target`: the shipped files it reads, or files made as the game makes them.
std::vector<std::string> Seeds(const Target& target);
/// For the mutation test: a seed with a few random edits, made from `state` (a xorshift state).
std::string Mutate(const std::string& seed, uint64_t& state);

}  // namespace fuzz
