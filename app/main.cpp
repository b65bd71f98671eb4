/*
 * Passes the arguments after the program name to RunGame and returns its result as the exit code.
 */
#include <string>
#include <vector>

#include "app/GameApp.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunGame(args);
}
