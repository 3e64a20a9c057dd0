// The null audio device: a clip's length from its header alone.
#include "engine/core/Assets.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/Audio.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NullAudio, AClipsLengthComesFromItsHeaderAsFromTheWholeFile) {
  engine::assets::SetDir(DS_ASSET_DIR);
  // The music (megabytes of samples) and a short effect.
  for (const char* clip : {"sounds/field.wav", "sounds/popup.wav"}) {
    auto bytes = engine::ReadFile(engine::assets::Path(clip));
    ASSERT_TRUE(bytes) << clip;
    engine::NullAudio audio;
    int id = audio.LoadClip(clip);
    ASSERT_GE(id, 0) << clip;
    EXPECT_GT(audio.ClipLength(id), 0) << clip;
    EXPECT_DOUBLE_EQ(audio.ClipLength(id), engine::WavLength(*bytes)) << clip;
  }
  // A file cut short is as long as the samples it holds.
  auto bytes = engine::ReadFile(engine::assets::Path("sounds/popup.wav"));
  std::string head = bytes->substr(0, 200);
  EXPECT_DOUBLE_EQ(engine::WavLength(head, bytes->size() / 2), engine::WavLength(bytes->substr(0, bytes->size() / 2)));
}

}  // namespace
