/*
 * Stores the pairs in a vector and finds keys by a linear scan, so lookups slow down as it grows.
 * Set and the list constructor go through operator[], which appends only absent keys and so keeps
 * keys unique.
 */
#include "platform/storage/IntDictionary.hpp"

#include <algorithm>

namespace engine {

IntDictionary::IntDictionary(std::initializer_list<Entry> entries) {
  // {1,5}, {2,6}, {1,7} ends as {1,7}, {2,6}.
  for (const Entry& e : entries) Set(e.first, e.second);
}

std::vector<IntDictionary::Entry>::iterator IntDictionary::Locate(int32_t key) {
  return std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
}

void IntDictionary::Set(int32_t key, int32_t value) { (*this)[key] = value; }

int32_t& IntDictionary::operator[](int32_t key) {
  auto it = Locate(key);
  if (it != entries_.end()) return it->second;
  entries_.emplace_back(key, 0);
  // The reference holds only until entries are next added or removed, which may move them.
  return entries_.back().second;
}

const int32_t* IntDictionary::Find(int32_t key) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.first == key; });
  return it == entries_.end() ? nullptr : &it->second;
}

int32_t IntDictionary::Get(int32_t key, int32_t fallback) const {
  const int32_t* value = Find(key);
  return value != nullptr ? *value : fallback;
}

bool IntDictionary::Remove(int32_t key) {
  auto it = Locate(key);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

}  // namespace engine
