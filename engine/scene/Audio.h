#pragma once
// What the scene needs from a sound back end: clips loaded by asset name and sources that play
// them. The null device plays nothing but keeps time, so "is playing" means the same headless.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // -1 when the clip cannot be loaded.
  virtual int LoadClip(std::string_view asset) = 0;
  virtual double ClipLength(int clip) const = 0;
  virtual int CreateSource() = 0;
  virtual void Play(int source, int clip, bool loop) = 0;
  virtual void Stop(int source) = 0;
  virtual void SetVolume(int source, float volume) = 0;
  virtual bool IsPlaying(int source) const = 0;
};

// Plays nothing; a clip's length comes from its WAV header, time from the frame's real time.
class NullAudio final : public AudioDevice {
 public:
  int LoadClip(std::string_view asset) override;
  double ClipLength(int clip) const override;
  int CreateSource() override;
  void Play(int source, int clip, bool loop) override;
  void Stop(int source) override;
  void SetVolume(int source, float volume) override;
  bool IsPlaying(int source) const override;

 private:
  struct Clip {
    std::string asset;
    double length;
  };
  struct Source {
    int clip = -1;
    bool loop = false;
    bool playing = false;
    double started = 0;
    float volume = 1;
  };
  std::vector<Clip> clips_;
  std::vector<Source> sources_;
};

// Reads the duration of a RIFF/WAVE file; 0 when it is not one.
double WavLength(std::string_view bytes);
// The same from the start of a file of fileSize bytes (enough of it to reach the data chunk).
double WavLength(std::string_view head, uint64_t fileSize);

}  // namespace engine
