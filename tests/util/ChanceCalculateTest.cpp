// The percentage chance roll against a scripted random source.
#include "engine/core/Random.h"
#include "util/ChanceCalculate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Scripted {
 public:
  explicit Scripted(std::vector<int> draws) : draws_(std::move(draws)) {
    // The requested range is ignored and the scripted number is returned as it is. A draw beyond
    // the script makes at() throw, so an unexpected extra roll fails the test.
    engine::Random::SetIntSource([this](int, int) { return draws_.at(next_++); });
  }
  // The source holds this object's address, so it has to be taken out before the object goes.
  ~Scripted() { engine::Random::SetIntSource(nullptr); }

 private:
  std::vector<int> draws_;
  size_t next_ = 0;
};

TEST(ChanceCalculate, ThresholdIsPercentTimesAThousandTruncated) {
  struct Case {
    float percent;
    int draw;
    bool success;
  };
  // A roll succeeds when the draw is below the threshold: 20 percent gives 20,000, so 19,999 wins
  // and 20,000 does not. 0.0005 percent gives 0.5, cut to 0, which no draw of 0 can beat. A huge
  // percentage must still win instead of overflowing.
  const Case cases[] = {
      {0, 0, false},         {100, 99'999, true}, {100, 100'000, false}, {20, 19'999, true},       {20, 20'000, false},
      {0.0005f, 0, false},   {0.001f, 0, true},   {0.001f, 1, false},    {-5, 0, false},           {1e9f, 100'000, true},
  };
  for (const auto& c : cases) {
    Scripted draws({c.draw});
    EXPECT_EQ(ChanceCalculate::Chance(c.percent), c.success) << c.percent << " with draw " << c.draw;
  }
}

}  // namespace
