#pragma once
#include <stdexcept>

namespace engine {

/// A sound or song record that cannot be rendered; the message names the entry and the field.
class SynthError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
