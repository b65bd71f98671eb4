/*
 * Gathers the run's fixed figures in one JSON object, then passes it to the contributors in the
 * order added, so a later one can overwrite an earlier key.
 */
#include "app/play/RunReport.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Engine.hpp"

std::string RunReport::Build(const engine::Engine& engine, double wallSeconds) const {
  nlohmann::json report;
  report["frames"] = engine.time.frameCount;
  // Rounded to six decimals: 1.23456789 is reported as 1.234568.
  report["gameTime"] = std::round(engine.time.time * 1e6) / 1e6;
  report["wallSeconds"] = std::round(wallSeconds * 1e3) / 1e3;
  for (const Contributor& c : contributors_) c(report);
  return report.dump();
}
