/*
 * Plays clips on mixer channels, both handed out as plain indices. Open has to succeed before an
 * instance exists, and the destructor undoes what it opened. Calls with an index out of range do
 * nothing, so the -1 of a failed load can be passed on to Play.
 */
#include "engine/sdl/SdlAudio.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <SDL.h>

namespace engine {
namespace {
constexpr int kRate = 44100;
}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warning("no audio: {}", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    log::Warning("no audio device: {}", Mix_GetError());
    // No instance exists yet whose destructor would do this.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer starts with channels of its own; from zero, each CreateSource adds exactly one and
  // its index is the source.
  Mix_AllocateChannels(0);
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
  // Channels stop first, since they play from the chunks freed next.
  Mix_HaltChannel(-1);
  for (auto& c : clips_) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudio::LoadClip(std::string_view asset) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].asset == asset) return static_cast<int>(i);
  }
  auto path = assets::Path(asset);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    log::Warning("cannot load sound {}: {}", path.string(), Mix_GetError());
    return -1;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  // Loading converts to the device's format, so its rate gives the length: 44100 × 2 channels × 2
  // bytes is 176400 bytes a second, and a chunk of 352800 bytes lasts 2 s.
  double bytesPerSecond = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  clips_.push_back({std::string(asset), chunk, bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0});
  return static_cast<int>(clips_.size() - 1);
}

double SdlAudio::ClipLength(int clip) const {
  return clip >= 0 && clip < static_cast<int>(clips_.size()) ? clips_[clip].length : 0;
}

int SdlAudio::CreateSource() {
  Mix_AllocateChannels(++channels_);
  return channels_ - 1;
}

void SdlAudio::Play(int source, int clip, bool loop) {
  if (source < 0 || source >= channels_ || clip < 0 || clip >= static_cast<int>(clips_.size())) return;
  Mix_PlayChannel(source, clips_[clip].chunk, loop ? -1 : 0);
}

void SdlAudio::Stop(int source) {
  if (source >= 0 && source < channels_) Mix_HaltChannel(source);
}

void SdlAudio::SetVolume(int source, float volume) {
  if (source >= 0 && source < channels_) Mix_Volume(source, static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME));
}

bool SdlAudio::IsPlaying(int source) const { return source >= 0 && source < channels_ && Mix_Playing(source) != 0; }

}  // namespace engine
