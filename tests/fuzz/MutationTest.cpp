#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fuzz/FuzzReaders.hpp"

namespace fuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace fuzz

namespace {

struct MutationTest : ::testing::TestWithParam<fuzz::Target> {};

// Seeded, so a failure comes back on every run; the fuzz targets search far wider (scripts/fuzz).
TEST_P(MutationTest, DamagedCopiesOfTheSeedsAreRefusedOrReadNeverCrash) {
  const fuzz::Target& target = GetParam();
  const std::vector<std::string> seeds = fuzz::Seeds(target);
  ASSERT_FALSE(seeds.empty());
  // Sound records are synthesized when they read, so they get fewer rounds.
  const int rounds = std::string_view(target.name) == "sound_document" ? 300 : 3000;
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < rounds; ++i) {
    const std::string& seed = seeds[static_cast<size_t>(i) % seeds.size()];
    const std::string input = fuzz::Mutate(seed, state);
    ASSERT_NO_THROW(fuzz::Run(target, input)) << "round " << i << ", input:\n" << input;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, MutationTest, ::testing::ValuesIn(fuzz::Targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
