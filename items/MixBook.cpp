/*
 * Keeps one set of outcome bits per recipe key and turns away keys the mixer cannot produce.
 */
#include "items/MixBook.hpp"

#include <algorithm>
#include <array>

namespace {

// The gem codes the mixer's three gem slots can make.
constexpr std::array<int32_t, 14> kGemCodes{0, 1, 4, 16, 5, 17, 20, 2, 8, 32, 3, 12, 48, 21};

}  // namespace

bool MixBook::KnownKey(int32_t key) {
  // Key 212 is code 21 with stone 2. Negatives are refused first, since -5 / 10 is 0, a listed
  // code.
  if (key < 0 || key % 10 >= STONES) return false;
  return std::find(kGemCodes.begin(), kGemCodes.end(), key / 10) != kGemCodes.end();
}

void MixBook::Record(int32_t key, int32_t outcome) {
  if (!KnownKey(key) || outcome < 0 || outcome >= OUTCOMES) return;
  // Seeing outcomes 0 and 2 stores 1 | 4 = 5.
  entries_[key] |= 1 << outcome;
}

bool MixBook::Restore(int32_t key, int32_t outcomes) {
  if (!KnownKey(key) || outcomes < 1 || outcomes > ALL_OUTCOMES) return false;
  entries_[key] = outcomes;
  return true;
}

int32_t MixBook::Outcomes(int32_t key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? 0 : found->second;
}
