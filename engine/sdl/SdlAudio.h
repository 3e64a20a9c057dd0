#pragma once
// Sound through SDL_mixer: each source is a mixer channel, each clip a loaded chunk.
#include "engine/scene/Audio.h"

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlAudio final : public AudioDevice {
 public:
  // Null when no audio device can be opened (then the caller falls back to NullAudio).
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;

  int LoadClip(std::string_view asset) override;
  double ClipLength(int clip) const override;
  int CreateSource() override;
  void Play(int source, int clip, bool loop) override;
  void Stop(int source) override;
  void SetVolume(int source, float volume) override;
  bool IsPlaying(int source) const override;

 private:
  SdlAudio() = default;
  struct Clip {
    std::string asset;
    Mix_Chunk* chunk;
    double length;
  };
  std::vector<Clip> clips_;
  int channels_ = 0;
};

}  // namespace engine
