#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

/// Writes interleaved float samples to a 16-bit PCM WAV file as they come, so a long recording
/// never sits in memory; the sizes in the header are filled in by `Close`.
class WavFileWriter {
 public:
  WavFileWriter() = default;
  ~WavFileWriter();
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  /// Creates the file; false when it cannot be written.
  bool Open(const std::string& path, int frequency, int channels);
  /// Appends samples (-1 to 1, interleaved); louder ones are held at full scale.
  void Write(const std::vector<float>& samples);
  /// Completes the header and closes the file; false when any write failed.
  bool Close();

  bool IsOpen() const { return file_ != nullptr; }
  uint64_t FramesWritten() const { return channels_ > 0 ? samples_ / static_cast<uint64_t>(channels_) : 0; }

 private:
  void WriteHeader(uint32_t dataBytes);

  std::FILE* file_ = nullptr;
  int frequency_ = 0;
  int channels_ = 0;
  uint64_t samples_ = 0;
  bool failed_ = false;
  std::vector<int16_t> buffer_;
};

}  // namespace engine
