/*
 * Builds the whole WAV image in memory with Encode, then has Write put it on disk through a
 * temporary file next to the target. Multi-byte values are split into bytes by hand, lowest first,
 * so the result does not depend on the host's byte order.
 */
#include "WavFile.h"

#include <fstream>
#include <system_error>

namespace sfxgen {

namespace {

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string WavFile::Encode(int channels, const std::vector<int16_t>& interleaved) {
  constexpr uint32_t kRate = 44100;
  const auto dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  const auto blockAlign = static_cast<uint16_t>(channels * 2);
  std::string out;
  out.reserve(44 + static_cast<std::size_t>(dataBytes));
  out += "RIFF";
  // Size of what follows this field: 36 more header bytes plus the samples, so 100 mono samples
  // give 236.
  Put32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, kRate);
  // Bytes per second: stereo has 4-byte frames, giving 176400.
  Put32(out, kRate * blockAlign);
  Put16(out, blockAlign);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  const std::size_t header = out.size();
  out.resize(header + dataBytes);
  char* data = out.data() + header;
  for (int16_t sample : interleaved) {
    const auto bits = static_cast<uint16_t>(sample);
    *data++ = static_cast<char>(bits & 0xFF);  // little-endian on every host
    *data++ = static_cast<char>(bits >> 8);
  }
  return out;
}

bool WavFile::Write(const std::filesystem::path& file, int channels,
                    const std::vector<int16_t>& interleaved) {
  const std::string bytes = Encode(channels, interleaved);
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show up only here; the stream is tested after
    // it, not before.
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace sfxgen
