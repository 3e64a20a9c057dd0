#pragma once
// Canonical RIFF/WAVE files: PCM, 16-bit, 44.1 kHz, the 44-byte header and nothing else.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sfxgen {

class WavFile {
 public:
  static std::string Encode(int channels, const std::vector<int16_t>& interleaved);
  // Writes beside the target and renames over it, so a failed run leaves no half file.
  // Returns false when the file cannot be written.
  static bool Write(const std::filesystem::path& file, int channels,
                    const std::vector<int16_t>& interleaved);
};

}  // namespace sfxgen
