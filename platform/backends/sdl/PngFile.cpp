/*
 * Encodes a surface or texture as PNG into a string and only then hands the finished bytes to
 * SafeFile. The texture overload wraps its pixels in a surface and goes through the surface
 * overload. SDL_image writes through a custom SDL_RWops whose callbacks all work on one
 * MemoryStream, so an encoding failure never reaches the file at `path`.
 */
#include "platform/backends/sdl/PngFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Log.hpp"
#include "platform/render/Texture.hpp"
#include "platform/storage/SafeFile.hpp"

namespace engine {

namespace {

// An SDL stream that collects what is written in memory, so that the picture reaches its file in
// one atomic step.
struct MemoryStream {
  std::string bytes;
  size_t at = 0;

  static MemoryStream& Of(SDL_RWops* context) { return *static_cast<MemoryStream*>(context->hidden.unknown.data1); }
  static Sint64 Size(SDL_RWops* context) { return static_cast<Sint64>(Of(context).bytes.size()); }
  static Sint64 Seek(SDL_RWops* context, Sint64 offset, int whence) {
    MemoryStream& m = Of(context);
    // Any `whence` other than RW_SEEK_SET and RW_SEEK_CUR counts from the end.
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(m.at) : Sint64(m.bytes.size());
    if (base + offset < 0) return -1;
    m.at = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m.at);
  }
  // The stream is for writing only; reads report nothing read.
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* context, const void* data, size_t size, size_t count) {
    MemoryStream& m = Of(context);
    const size_t n = size * count;
    // Grows only when the write passes the end: at position 90 of 100 bytes, 20 more make 110. A
    // write inside the existing bytes overwrites them and keeps the rest.
    if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
    std::memcpy(m.bytes.data() + m.at, data, n);
    m.at += n;
    // SDL expects the number of objects written, not bytes.
    return count;
  }
  static int Close(SDL_RWops* context) {
    // Frees only the SDL_RWops; the bytes stay with the MemoryStream, so EncodePng can still take
    // them after closing.
    SDL_FreeRW(context);
    return 0;
  }
};

bool EncodePng(SDL_Surface* surface, std::string& png) {
  MemoryStream stream;
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return false;
  rw->size = MemoryStream::Size;
  rw->seek = MemoryStream::Seek;
  rw->read = MemoryStream::Read;
  rw->write = MemoryStream::Write;
  rw->close = MemoryStream::Close;
  rw->hidden.unknown.data1 = &stream;
  // The final 1 makes SDL_image close the stream, which frees `rw`; it must not be used or freed
  // again here.
  if (IMG_SavePNG_RW(surface, rw, 1) != 0) return false;
  png = std::move(stream.bytes);
  return true;
}

}  // namespace

bool PngFile::Write(SDL_Surface* surface, const std::string& path) {
  std::string png, why;
  if (!EncodePng(surface, png)) {
    Log::Error("Cannot encode the picture " + path + ": " + IMG_GetError());
    return false;
  }
  if (!SafeFile::WriteAtomically(path, png, why)) {
    Log::Error("Cannot write the picture " + path + ": " + why);
    return false;
  }
  return true;
}

bool PngFile::Write(const Texture& texture, const std::string& path) {
  // The texture's bytes are R, G, B, A in memory order, which SDL calls RGBA32 on every machine.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(texture.pixels.data()), texture.width,
                                                            texture.height, 32, texture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("Cannot hold the picture " + path + ": " + SDL_GetError());
    return false;
  }
  const bool written = Write(surface, path);
  // The surface only borrowed the texture's pixels, so freeing it leaves them in place.
  SDL_FreeSurface(surface);
  return written;
}

}  // namespace engine
