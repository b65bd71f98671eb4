#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

/// A dictionary from 32-bit int to 32-bit int that enumerates in insertion order; removing a key
/// keeps the order of the others. Saved dictionaries come back in the order they were written.
class IntDictionary {
 public:
  using Entry = std::pair<int32_t, int32_t>;

  IntDictionary() = default;
  /// Entries in the given order; a repeated key keeps its first place and takes the last value.
  IntDictionary(std::initializer_list<Entry> entries);

  /// Sets the value of `key`; a new key goes to the end.
  void Set(int32_t key, int32_t value);
  /// The value of `key`, inserted at the end as 0 when absent.
  int32_t& operator[](int32_t key);
  /// The value of `key`, or nullptr when absent.
  const int32_t* Find(int32_t key) const;
  /// The value of `key`, or `fallback` when absent.
  int32_t Get(int32_t key, int32_t fallback) const;
  bool Contains(int32_t key) const { return Find(key) != nullptr; }
  /// Removes `key`; false when it was absent.
  bool Remove(int32_t key);
  void Clear() { entries_.clear(); }

  size_t Size() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  /// Equal when both hold the same entries in the same order.
  bool operator==(const IntDictionary&) const = default;

 private:
  std::vector<Entry>::iterator Locate(int32_t key);

  // A vector, not a hash map: the game's dictionaries hold tens of entries and order is the point.
  std::vector<Entry> entries_;
};

}  // namespace engine
