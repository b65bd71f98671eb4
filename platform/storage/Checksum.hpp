#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace engine {

/// A 64-bit checksum of cache files, a word at a time: checking a few megabytes must stay far
/// cheaper than painting or synthesizing them again.
inline uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = (hash ^ word) * 1099511628211ull;
    hash ^= hash >> 29;
  }
  for (; i < bytes.size(); ++i) hash = (hash ^ uint8_t(bytes[i])) * 1099511628211ull;
  return hash;
}

}  // namespace engine
