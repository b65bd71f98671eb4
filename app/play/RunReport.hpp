#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

/// The JSON figures of a run, printed on the last line of output with --report. Subsystems add
/// their figures through contributors, called once at the end of the run.
class RunReport {
 public:
  using Contributor = std::function<void(nlohmann::json&)>;

  void AddContributor(Contributor contributor) { contributors_.push_back(std::move(contributor)); }
  /// One line of JSON: frames, gameTime, wallSeconds and every contributor's figures.
  std::string Build(const engine::Engine& engine, double wallSeconds) const;

 private:
  std::vector<Contributor> contributors_;
};
