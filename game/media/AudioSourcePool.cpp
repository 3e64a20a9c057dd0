/*
 * Effects and music share one audio device, reached through the running app; with no device the
 * calls still update their state but make no sound. The static play calls work through the current
 * pool and do nothing when there is none. An effect passes from AudioPlay to ChooseSource, which
 * picks a pool index, and on to PlayOn, which plays and records it. Music enters through PlayBGM:
 * a first track starts at once, a later one goes through ChangeMusic and the Fade routine. The
 * round-robin index and the source locks are static, and Repeat holds locks while its series runs.
 */
#include "media/AudioSourcePool.h"

#include "engine/core/Time.h"
#include "engine/scene/App.h"
#include "engine/scene/Audio.h"
#include "values/GameData.h"

namespace {

engine::AudioDevice* Device() { return engine::App::current ? engine::App::current->audio : nullptr; }

// Kept in enum order, because Name uses the enum value as the index. The names also form the file
// names the constructor loads: merge, value 4, becomes sounds/merge.wav.
constexpr std::string_view kEffectNames[] = {"popup", "drillDrop", "coinUp",    "startDrill", "merge",     "maxDrillLv1", "claim",
                                             "deny",  "trash",     "ufo",       "speedUp",    "fiveTimes", "drillGift",   "goldReward"};
static_assert(std::size(kEffectNames) == kSfxEffectCount);
// In enum order as well: field = 1 must find "field" at index 1.
constexpr std::string_view kMusicNames[] = {"none", "field", "boss", "train", "ranking", "loadOfPain", "pvp", "loadOfGlory"};

}  // namespace

std::string_view Name(SfxEffect effect) { return kEffectNames[static_cast<int>(effect)]; }
std::string_view Name(music track) { return kMusicNames[static_cast<int>(track)]; }

AudioSourcePool::AudioSourcePool() : engine::Behaviour("AudioSourcePool") {
  engine::AudioDevice* dev = Device();
  for (int i = 0; i < pooledCount; ++i) {
    sfxLock[i] = false;
    int source = dev ? dev->CreateSource() : -1;
    if (dev) dev->SetVolume(source, EffectVolume);
    // One entry per lock, even without a device (then -1), since ChooseSource uses the same index
    // for PooledItems and sfxLock.
    PooledItems.push_back(source);
  }
  for (int e = 0; e < kSfxEffectCount; ++e) SfxEffectClips[e] = dev ? dev->LoadClip("sounds/" + std::string(kEffectNames[e]) + ".wav") : -1;
  BGMSource = dev ? dev->CreateSource() : -1;
  FieldMusic = dev ? dev->LoadClip("sounds/field.wav") : -1;
}

// The "source" of a recent effect is its pool index, 0 to 14, not the device's id; sourceOf turns
// one into the other.
nlohmann::json AudioSourcePool::StateJson() const {
  nlohmann::json effects = nlohmann::json::array();
  for (const auto& p : recent_) effects.push_back({{"effect", Name(p.effect)}, {"source", p.source}, {"time", p.time}});
  return {{"recent", effects}, {"music", Name(_music)}, {"musicVolume", bgmVolume_}, {"musicPlaying", musicPlaying()}, {"sourceIndex", audioSourceIndex}};
}

AudioSourcePool::~AudioSourcePool() {
  // The round-robin position and the locks are class-wide; a new game starts them afresh.
  audioSourceIndex = 0;
  sfxLock.fill(false);
}

// Before the game data exist (the loading scene), sound is on.
bool AudioSourcePool::SfxOff() { return GameData::current && GameData::current->sfxOff && GameData::current->sfxOff->val(); }
bool AudioSourcePool::MusicOff() { return GameData::current && GameData::current->musicOff && GameData::current->musicOff->val(); }

bool AudioSourcePool::musicPlaying() const {
  engine::AudioDevice* dev = Device();
  return dev && BGMSource >= 0 && dev->IsPlaying(BGMSource);
}

// Steps on before it looks, so from index 0 the next effect goes to 1, and after 14 comes 0. The
// number of tries is limited to the pool size, which ends the search after one full circle.
int AudioSourcePool::ChooseSource() {
  for (size_t tries = 0; tries < PooledItems.size(); ++tries) {
    audioSourceIndex = (audioSourceIndex + 1) % static_cast<int>(PooledItems.size());
    if (!sfxLock[audioSourceIndex]) break;
  }
  return audioSourceIndex;  // every source locked: the last one looked at plays anyway
}

void AudioSourcePool::PlayOn(int poolIndex, SfxEffect effect, float volume) {
  if (engine::AudioDevice* dev = Device()) {
    int source = PooledItems[poolIndex];
    dev->SetVolume(source, volume);
    dev->Play(source, SfxEffectClips[static_cast<int>(effect)], false);
  }
  // Recorded even when no device exists, so the headless state shows what would have been heard;
  // the list is held to the latest 16.
  recent_.push_back({effect, poolIndex, engine::Time::time()});
  while (recent_.size() > 16) recent_.pop_front();
}

void AudioSourcePool::AudioPlay(SfxEffect effect) { AudioPlay(effect, 1.0f); }

void AudioSourcePool::AudioPlay(SfxEffect effect, float volume) {
  if (!current || SfxOff()) return;
  current->PlayOn(current->ChooseSource(), effect, volume);
}

// A count of zero or less plays the effect once, at once; a positive count becomes a routine on
// the current pool.
void AudioSourcePool::AudioPlay(SfxEffect effect, int count, float interval) {
  if (!current) return;
  if (count <= 0) {
    AudioPlay(effect);
    return;
  }
  current->StartRoutine(current->Repeat(effect, count, interval));
}

// Each play locks its source until the whole series ends, so other effects pass over it while an
// unlocked one remains. The switch is read at every step: turning effects off in mid-series
// silences the remaining plays but keeps their timing.
engine::Routine AudioSourcePool::Repeat(SfxEffect effect, int count, float interval) {
  std::vector<int> locked;
  for (int i = 0; i < count; ++i) {
    if (!SfxOff()) {
      int index = ChooseSource();
      PlayOn(index, effect, 1.0f);
      sfxLock[index] = true;
      locked.push_back(index);
    }
    co_await engine::WaitForSeconds(interval);
  }
  // Frees just the sources this series locked; a series that was silent throughout has none.
  for (int index : locked) sfxLock[index] = false;
}

void AudioSourcePool::_AudioPlaySingle(SfxEffect effect) {
  if (hasCurrentEffect_ && effect == currentEffect) return;
  hasCurrentEffect_ = true;
  currentEffect = effect;
  AudioPlay(effect);
}

// All tracks but none share the one loaded clip. -1 means there is nothing to play, and callers
// test for it before they call Play.
int AudioSourcePool::ClipOf(music track) const { return track == music::none ? -1 : FieldMusic; }

// The volume is remembered here because Fade computes each step from it, and so it also runs to
// its end without a device.
void AudioSourcePool::SetBgmVolume(float v) {
  bgmVolume_ = v;
  if (engine::AudioDevice* dev = Device()) dev->SetVolume(BGMSource, v);
}

// Asking for the track already set changes nothing, so repeated calls do not restart it. With
// music off the request is dropped before the track is recorded.
void AudioSourcePool::PlayBGM(music track) {
  if (!current || musicLock || MusicOff()) return;
  AudioSourcePool& p = *current;
  if (p._music == music::none) {
    p._music = track;
    p._currentAudioClip = p.ClipOf(track);
    if (engine::AudioDevice* dev = Device(); dev && p._currentAudioClip >= 0) dev->Play(p.BGMSource, p._currentAudioClip, true);
  } else if (track != p._music) {
    p._music = track;
    p.ChangeMusic();
  }
}

void AudioSourcePool::ChangeMusic() {
  _currentAudioClip = ClipOf(_music);
  if (MusicOff()) {
    if (engine::AudioDevice* dev = Device()) dev->Stop(BGMSource);
    SetBgmVolume(0);
    return;
  }
  _fadeOut = true;
  _nowMusicChange = true;
  StartRoutine(Fade());
}

// Goes down by 0.1 every 0.1 seconds, swaps the clip near silence, then climbs at the same pace:
// about two seconds from full volume back to full. Changing to none stops the old clip and starts
// no other.
engine::Routine AudioSourcePool::Fade() {
  while (_nowMusicChange) {
    if (_fadeOut) {
      SetBgmVolume(bgmVolume_ - 0.1f);
      if (bgmVolume_ < 0.1f) {
        _fadeOut = false;
        engine::AudioDevice* dev = Device();
        if (dev) dev->Stop(BGMSource);
        if (dev && _currentAudioClip >= 0) dev->Play(BGMSource, _currentAudioClip, true);
      }
    } else {
      SetBgmVolume(bgmVolume_ + 0.1f);
      // The small tolerance absorbs the rounding of repeated 0.1 steps, which may end just under
      // 1; the volume is then set to exactly 1.
      if (bgmVolume_ >= 1.0f - 1e-4f) {
        SetBgmVolume(1.0f);
        _nowMusicChange = false;
        break;
      }
    }
    co_await engine::WaitForSeconds(0.1);
  }
}

void AudioSourcePool::MusicOnOff(bool Off) {
  if (!current) return;
  engine::AudioDevice* dev = Device();
  if (Off) {
    if (dev) dev->Stop(current->BGMSource);
    current->SetBgmVolume(0);
  } else {
    // _currentAudioClip outlives the stop, so switching music on again plays the same clip from
    // its start.
    if (dev && current->_currentAudioClip >= 0) dev->Play(current->BGMSource, current->_currentAudioClip, true);
    current->SetBgmVolume(1);
  }
}

// The switch is applied first: it restores the volume, or silences the source, before PlayBGM
// decides whether a track has to start or change.
void AudioSourcePool::StartMusic(music track) {
  MusicOnOff(MusicOff());
  PlayBGM(track);
}
