// Build tool: paints one sprite of a shape-art document into a square PNG, so that the
// application's icons are drawn from the same shapes as the game's own pictures.
//
//   paint-square ART.json SPRITE SIDE OUT.png

#include <cstdio>
#include <exception>
#include <string>

#include "platform/backends/sdl/PngFile.hpp"
#include "platform/render/ShapeArt.hpp"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s ART.json SPRITE SIDE OUT.png\n", argv[0]);
    return 2;
  }
  int side = 0;
  try {
    side = std::stoi(argv[3]);
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s: the side must be a number of pixels, not \"%s\"\n", argv[0], argv[3]);
    return 2;
  }
  try {
    const engine::Texture square = engine::ShapeArt::Load(argv[1]).PaintSquare(argv[2], side);
    return engine::PngFile::Write(square, argv[4]) ? 0 : 1;
  } catch (const engine::ShapeArt::Error& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
}
