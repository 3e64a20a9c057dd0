/*
 * Checks how effects rotate through the pool's sources, how a repeated effect holds its source,
 * and how music fades from one track to the next. PoolFixture makes the save data, installs
 * RecordingAudio as the device and then adds the pool. The tests call the pool's static play
 * functions and read either its list of recent plays or the device's counters. Repeats and fades
 * move on only as the test runs the clock.
 */
#include "media/AudioSourcePool.h"
#include "persistence/DataSaveBinary.h"
#include "support/TestApp.h"
#include "tests/persistence/SaveTestFolder.h"
#include "values/GameData.h"

#include "engine/core/Assets.h"
#include "engine/scene/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts plays per source and remembers the volume of each.
class RecordingAudio final : public engine::AudioDevice {
 public:
  int LoadClip(std::string_view) override { return 0; }
  double ClipLength(int) const override { return 0.5; }
  // The returned number is the index into both vectors, so they must grow together for Play and
  // SetVolume to find their entry.
  int CreateSource() override {
    volumes.push_back(1);
    plays.push_back(0);
    return static_cast<int>(plays.size() - 1);
  }
  void Play(int s, int, bool) override { ++plays[s]; }
  void Stop(int) override {}
  void SetVolume(int s, float v) override { volumes[s] = v; }
  bool IsPlaying(int) const override { return false; }
  std::vector<int> plays;
  std::vector<float> volumes;
};

struct PoolFixture {
  SaveTestFolder folder;
  DataSaveBinary store;
  testing_support::TestApp t;
  RecordingAudio audio;
  GameData data;
  AudioSourcePool* pool;
  PoolFixture() {
    store.MakeData();
    data.MakeData();
    // Set before the pool is added, so that the pool's sources are created on the recorder the
    // tests read.
    t.app.audio = &audio;
    pool = t.root->Add<AudioSourcePool>();
  }
};

TEST(AudioSourcePool, SixteenthEffectReusesTheFirstSource) {
  PoolFixture f;
  for (int i = 0; i < 16; ++i) AudioSourcePool::AudioPlay(SfxEffect::popup);
  const auto& recent = f.pool->recent();
  ASSERT_EQ(recent.size(), 16u);
  EXPECT_EQ(recent[15].source, recent[0].source);
  for (int i = 1; i < 15; ++i) EXPECT_NE(recent[i].source, recent[0].source);
}

TEST(AudioSourcePool, SfxOffPlaysNothingAndLeavesTheRoundRobinAlone) {
  PoolFixture f;
  AudioSourcePool::AudioPlay(SfxEffect::merge);
  // The index is static and may not start at zero, so the test compares with the value just read,
  // not with a constant.
  int index = AudioSourcePool::audioSourceIndex;
  f.data.sfxOff->val(true);
  AudioSourcePool::AudioPlay(SfxEffect::merge);
  AudioSourcePool::AudioPlay(SfxEffect::coinUp, 3, 0.1f);
  f.t.Run(0.5);
  EXPECT_EQ(AudioSourcePool::audioSourceIndex, index);
  EXPECT_EQ(f.pool->recent().size(), 1u);
}

TEST(AudioSourcePool, RepeatedPlayLocksItsSourcesUntilDone) {
  PoolFixture f;
  AudioSourcePool::AudioPlay(SfxEffect::coinUp, 3, 0.1f);
  f.t.Run(0.05);
  ASSERT_EQ(f.pool->recent().size(), 1u);
  int locked = f.pool->recent()[0].source;
  EXPECT_TRUE(AudioSourcePool::sfxLock[locked]);
  // Effects rotate through fifteen sources, so twenty plays go round past the locked one and must
  // step over it.
  for (int i = 0; i < 20; ++i) AudioSourcePool::AudioPlay(SfxEffect::popup);  // none of these take the locked source
  for (size_t i = 1; i < f.pool->recent().size(); ++i) EXPECT_NE(f.pool->recent()[i].source, locked);
  f.t.Run(0.4);
  for (bool lock : AudioSourcePool::sfxLock) EXPECT_FALSE(lock);
}

TEST(AudioSourcePool, MusicStartsOnceAndFadesInTenthsOnAChange) {
  PoolFixture f;
  AudioSourcePool::PlayBGM(music::field);
  AudioSourcePool::PlayBGM(music::field);
  EXPECT_EQ(f.pool->track(), music::field);
  EXPECT_EQ(f.audio.plays.back(), 1) << "the second request for the same track does nothing";
  AudioSourcePool::PlayBGM(music::boss);
  std::vector<float> volumes{f.pool->musicVolume()};
  int switchedAt = -1;
  for (int i = 1; i <= 30; ++i) {
    f.t.Step(0.1);
    volumes.push_back(f.pool->musicVolume());
    if (switchedAt < 0 && f.audio.plays.back() == 2) switchedAt = i;
  }
  // Down by 0.1 a step until below 0.1, where the new clip starts, then up by 0.1 to 1.
  ASSERT_GE(switchedAt, 8);
  // Nine steps of 0.1 bring 1 down to about 0.1, and float rounding decides whether that is
  // already below the limit, so a range is accepted. These are assertions because -1, for no
  // switch seen, would index outside volumes.
  ASSERT_LE(switchedAt, 10);
  EXPECT_LT(volumes[switchedAt], 0.1f);
  for (int i = 1; i <= switchedAt; ++i) EXPECT_NEAR(volumes[i - 1] - volumes[i], 0.1f, 1e-4) << i;
  // Eight steps up from near 0 stay short of 1, where the cap could cut a step below 0.1.
  for (int i = switchedAt + 1; i < switchedAt + 9; ++i) EXPECT_NEAR(volumes[i] - volumes[i - 1], 0.1f, 1e-4) << i;
  EXPECT_FLOAT_EQ(volumes.back(), 1.0f);
}

TEST(AudioSourcePool, MusicOffAtStartTakesNoTrack) {
  PoolFixture f;
  f.data.musicOff->val(true);
  f.pool->StartMusic(music::field);
  EXPECT_EQ(f.pool->track(), music::none);
  EXPECT_EQ(f.audio.plays.back(), 0);
}

}  // namespace
