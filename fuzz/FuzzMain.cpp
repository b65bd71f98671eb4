// One libFuzzer target, picked at build time by SEALKEEP_FUZZ_TARGET.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "fuzz/FuzzReaders.hpp"

namespace {

const fuzz::Target& Chosen() {
  static const fuzz::Target* target = fuzz::FindTarget(SEALKEEP_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", SEALKEEP_FUZZ_TARGET);
    std::abort();
  }
  return *target;
}

}  // namespace

// An empty corpus folder given on the command line gets the target's seeds first.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  for (int i = 1; i < *argc; ++i) {
    const fs::path folder = (*argv)[i];
    std::error_code ec;
    if ((*argv)[i][0] == '-' || !fs::is_directory(folder, ec) || !fs::is_empty(folder, ec)) continue;
    int n = 0;
    for (const std::string& seed : fuzz::Seeds(Chosen())) {
      std::ofstream(folder / ("seed-" + std::to_string(n++)), std::ios::binary) << seed;
    }
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run(Chosen(), std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
