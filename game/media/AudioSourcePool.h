#pragma once
// The game's sound: effects on a pool of 15 sources taken round-robin, so that overlapping
// effects do not cut each other off, and one music track on its own source with a fade-out and
// fade-in when the track changes. Both obey the player's sfxOff and musicOff switches.
#include "engine/core/Current.h"
#include "engine/scene/Behaviour.h"

#include <nlohmann/json.hpp>

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// claim: a quest's fairystone collected. ufo: the UFO's pass; speedUp, fiveTimes, drillGift,
// goldReward: a double-speed grant, the five-fold earnings, the UFO's four drills and the gold
// box's gold.
enum class SfxEffect {
  popup = 0, drillDrop = 1, coinUp = 2, startDrill = 3, merge = 4, maxDrillLv1 = 5, claim = 6, deny = 7, trash = 8,
  ufo = 9, speedUp = 10, fiveTimes = 11, drillGift = 12, goldReward = 13,
};
inline constexpr int kSfxEffectCount = 14;
enum class music { none = 0, field = 1, boss = 2, train = 3, ranking = 4, loadOfPain = 5, pvp = 6, loadOfGlory = 7 };

std::string_view Name(SfxEffect effect);
std::string_view Name(music track);

class AudioSourcePool : public engine::Behaviour, public engine::Current<AudioSourcePool> {
 public:
  static constexpr int pooledCount = 15;
  static inline int audioSourceIndex = 0;
  static inline bool musicLock = false;
  static inline std::array<bool, pooledCount> sfxLock{};

  AudioSourcePool();
  ~AudioSourcePool() override;

  float EffectVolume = 1;

  static void AudioPlay(SfxEffect effect);
  static void AudioPlay(SfxEffect effect, float volume);
  static void AudioPlay(SfxEffect effect, int count, float interval);
  static void AudioPlaySingle(SfxEffect effect) { AudioPlay(effect); }
  static void PlayBGM(music track);
  static void MusicOnOff(bool Off);
  void StartMusic(music track);

  // What the headless state shows: recent effects (oldest first), the track and its volume.
  struct Played {
    SfxEffect effect;
    int source;
    double time;
  };
  const std::deque<Played>& recent() const { return recent_; }
  music track() const { return _music; }
  float musicVolume() const { return bgmVolume_; }
  bool musicPlaying() const;
  int sourceOf(int poolIndex) const { return PooledItems[poolIndex]; }
  nlohmann::json StateJson() const;

 private:
  static bool SfxOff();
  static bool MusicOff();
  int ChooseSource();
  void PlayOn(int poolIndex, SfxEffect effect, float volume);
  void _AudioPlaySingle(SfxEffect effect);
  engine::Routine Repeat(SfxEffect effect, int count, float interval);
  void ChangeMusic();
  engine::Routine Fade();
  int ClipOf(music track) const;
  void SetBgmVolume(float v);

  std::vector<int> PooledItems;      // device source ids
  std::array<int, kSfxEffectCount> SfxEffectClips{};
  int BGMSource = -1;
  int FieldMusic = -1;
  music _music = music::none;
  int _currentAudioClip = -1;
  bool _fadeOut = true;
  bool _nowMusicChange = false;
  SfxEffect currentEffect = SfxEffect::popup;
  bool hasCurrentEffect_ = false;
  float bgmVolume_ = 1;
  std::deque<Played> recent_;
};
