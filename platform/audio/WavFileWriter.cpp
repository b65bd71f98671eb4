/*
 * Streams float samples to disk as 16-bit PCM behind a 44-byte header that is written twice: Open
 * puts one down with a data size of zero to hold the place, and Close seeks back and overwrites it
 * with the real size. Write converts each block through a reused buffer and counts its samples,
 * and that count gives the final size. A failed write, seek or close sets a flag that Close
 * reports.
 */
#include "platform/audio/WavFileWriter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr int kBytesPerSample = 2;
// A 16-bit WAV cannot say more than 4 GiB of data; beyond it the recording stops growing.
constexpr uint64_t kMaxDataBytes = std::numeric_limits<uint32_t>::max() - 64;

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
}  // namespace

WavFileWriter::~WavFileWriter() { Close(); }

bool WavFileWriter::Open(const std::string& path, int frequency, int channels) {
  Close();
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  frequency_ = frequency;
  channels_ = channels;
  samples_ = 0;
  failed_ = false;
  WriteHeader(0);
  return !failed_;
}

void WavFileWriter::Write(const std::vector<float>& samples) {
  if (file_ == nullptr || samples.empty()) return;
  // A block that would pass the limit is dropped whole, so the 32-bit sizes in the header cannot
  // overflow.
  if ((samples_ + samples.size()) * kBytesPerSample > kMaxDataBytes) return;
  buffer_.resize(samples.size());
  std::transform(samples.begin(), samples.end(), buffer_.begin(), [](float s) {
    // Scaling by 32767 keeps both ends in range: 1.0 becomes 32767 and -1.0 becomes -32767.
    return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  if (std::fwrite(buffer_.data(), sizeof(int16_t), buffer_.size(), file_) != buffer_.size()) failed_ = true;
  samples_ += samples.size();
}

bool WavFileWriter::Close() {
  if (file_ == nullptr) return !failed_;
  if (std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
  WriteHeader(static_cast<uint32_t>(samples_ * kBytesPerSample));
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

void WavFileWriter::WriteHeader(uint32_t dataBytes) {
  const auto channels = static_cast<uint32_t>(channels_);
  const auto rate = static_cast<uint32_t>(frequency_);
  std::vector<uint8_t> header;
  PutTag(header, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 are 36.
  PutLittleEndian(header, 36 + dataBytes, 4);
  PutTag(header, "WAVE");
  PutTag(header, "fmt ");
  PutLittleEndian(header, 16, 4);
  PutLittleEndian(header, 1, 2);  // integer PCM
  PutLittleEndian(header, channels, 2);
  PutLittleEndian(header, rate, 4);
  // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 2 = 192000.
  PutLittleEndian(header, rate * channels * kBytesPerSample, 4);
  PutLittleEndian(header, channels * kBytesPerSample, 2);
  PutLittleEndian(header, 8 * kBytesPerSample, 2);
  PutTag(header, "data");
  PutLittleEndian(header, dataBytes, 4);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) failed_ = true;
}

}  // namespace engine
