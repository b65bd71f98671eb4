#include "app/GameApp.hpp"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/DataDirectory.hpp"
#include "app/RunReport.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"

namespace {

int UsageError(const std::string& message) {
  std::fprintf(stderr, "sealkeep: %s\n\n%s", message.c_str(), CommandLineUsage().c_str());
  return 2;
}

}  // namespace

int RunGame(const std::vector<std::string>& args) {
  const CommandLineResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const CommandLineOptions& options = parsed.options;
  if (options.help) {
    std::cout << CommandLineUsage();
    return 0;
  }
  if (options.version) {
    std::cout << "sealkeep " << SEALKEEP_VERSION << "\n";
    return 0;
  }

  const std::string dataDir = options.dataDir.empty() ? FallbackDataDirectory() : options.dataDir;
  std::string error;
  if (!PrepareDataDirectory(dataDir, error)) {
    std::fprintf(stderr, "sealkeep: %s\n", error.c_str());
    return 1;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  engine::Engine engine;
  if (options.seed) engine.random.InitState(*options.seed);
  engine.scenes.Register("1 - Main Scene", [](engine::Scene&) {});
  engine.scenes.LoadScene("1 - Main Scene");

  const long long frames = options.seconds ? static_cast<long long>(*options.seconds * 60.0 + 0.5) : 0;
  for (long long i = 0; i < frames && !engine.QuitRequested(); ++i) engine.Step();
  if (!engine.QuitRequested()) engine.SendApplicationQuit();

  if (options.report) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    RunReport report;
    std::cout << report.Build(engine, wall) << std::endl;
  }
  return 0;
}
