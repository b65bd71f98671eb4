#pragma once
#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

/// An object's tag. Reads like a string; every write is counted so that remembered tag searches
/// know to look again.
class Tag {
 public:
  explicit Tag(std::string value) : value_(std::move(value)) {}
  Tag(const Tag&) = delete;

  Tag& operator=(const Tag& other) { return Set(other.value_); }
  Tag& operator=(const std::string& value) { return Set(value); }
  Tag& operator=(std::string&& value) { return Set(std::move(value)); }
  Tag& operator=(std::string_view value) { return Set(std::string(value)); }
  Tag& operator=(const char* value) { return Set(value); }

  operator const std::string&() const { return value_; }
  const std::string& str() const { return value_; }

  friend bool operator==(const Tag& a, std::string_view b) { return a.value_ == b; }
  friend bool operator==(const Tag& a, const Tag& b) { return a.value_ == b.value_; }
  friend std::ostream& operator<<(std::ostream& os, const Tag& tag) { return os << tag.value_; }

  /// How many tags have been written so far, anywhere.
  static uint64_t Writes() { return writes_.load(std::memory_order_relaxed); }

 private:
  Tag& Set(std::string value) {
    value_ = std::move(value);
    writes_.fetch_add(1, std::memory_order_relaxed);
    return *this;
  }

  std::string value_;
  static inline std::atomic<uint64_t> writes_{0};
};

}  // namespace engine
