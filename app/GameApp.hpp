#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.hpp"

/// The whole program: reads the command line, prepares the data folder, loads the content, picks
/// the backend and runs the frame loop. Returns the process exit status.
int RunGame(const std::vector<std::string>& args);
