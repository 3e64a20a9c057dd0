/*
 * Works out how long WAV files last and simulates playback without producing sound. Clips and
 * sources are handed out as indexes into two vectors that only grow, so an index stays valid for
 * the device's life. Playing a source just records the clip and the start time; whether it still
 * plays is computed on request from the clip's length.
 */
#include "engine/scene/Audio.h"

#include "engine/core/Assets.h"
#include "engine/core/Time.h"
#include "engine/platform/AtomicFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

uint32_t Le32(const char* p) {
  return static_cast<uint32_t>(static_cast<unsigned char>(p[0])) | static_cast<uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(p[2])) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}
uint16_t Le16(const char* p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

}  // namespace

double WavLength(std::string_view b) { return WavLength(b, b.size()); }

double WavLength(std::string_view b, uint64_t fileSize) {
  // The chunks start after this 12-byte header.
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return 0;
  uint32_t byteRate = 0;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    uint32_t len = Le32(b.data() + pos + 4);
    std::string_view id = b.substr(pos, 4);
    // The byte rate sits 8 bytes into the chunk's body; a cut-off body leaves it at 0, and the
    // result is then 0.
    if (id == "fmt " && pos + 8 + 16 <= b.size()) {
      byteRate = Le32(b.data() + pos + 8 + 8);
      (void)Le16;
    } else if (id == "data") {
      if (byteRate == 0) return 0;
      uint64_t avail = fileSize > pos + 8 ? fileSize - (pos + 8) : 0;
      // A declared length beyond the end of the file is cut to what is there: at 88200 bytes per
      // second, a claim of 176400 with 88200 present gives 1 second, not 2.
      return static_cast<double>(len < avail ? len : avail) / byteRate;
    }
    // Chunks are padded to an even size, so a body of 5 bytes moves on by 14.
    pos += 8 + len + (len & 1);
  }
  return 0;
}

int NullAudio::LoadClip(std::string_view asset) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].asset == asset) return static_cast<int>(i);
  }
  // The length is in the header: the samples (megabytes of music) are not read.
  auto path = assets::Path(asset);
  std::ifstream in(path, std::ios::binary);
  if (!in) return -1;
  std::error_code ec;
  uint64_t size = std::filesystem::file_size(path, ec);
  if (ec) return -1;
  std::string head(static_cast<size_t>(std::min<uint64_t>(size, 4096)), '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  // A file that opens but is not a WAV still gets an index, with length 0; failed opens are not
  // stored, so a later call tries again.
  clips_.push_back({std::string(asset), WavLength(head, size)});
  return static_cast<int>(clips_.size() - 1);
}

double NullAudio::ClipLength(int clip) const {
  return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].length : 0;
}

int NullAudio::CreateSource() {
  sources_.emplace_back();
  return static_cast<int>(sources_.size() - 1);
}

void NullAudio::Play(int source, int clip, bool loop) {
  if (source < 0 || source >= static_cast<int>(sources_.size())) return;
  auto& s = sources_[source];
  s.clip = clip;
  s.loop = loop;
  s.playing = clip >= 0;
  s.started = Time::unscaledTime();
}

void NullAudio::Stop(int source) {
  if (source >= 0 && source < static_cast<int>(sources_.size())) sources_[source].playing = false;
}

void NullAudio::SetVolume(int source, float volume) {
  if (source >= 0 && source < static_cast<int>(sources_.size())) sources_[source].volume = volume;
}

bool NullAudio::IsPlaying(int source) const {
  if (source < 0 || source >= static_cast<int>(sources_.size())) return false;
  const auto& s = sources_[source];
  if (!s.playing) return false;
  if (s.loop) return true;
  // The playing flag stays set when a clip runs out: one of 2 seconds started at 10 reports false
  // from 12 on.
  return Time::unscaledTime() < s.started + ClipLength(s.clip);
}

}  // namespace engine
