// The periodic save: "data.bin" is written every save interval of game time while the game
// runs, with no pause or quit needed.
#include "support/GameSteps.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using testing_support::GameSteps;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(SaveStoreHooks, TheSaveIsWrittenEveryIntervalOfGameTime) {
  GameSteps g("periodic-save", {}, {"DataSaveBinary.dataSaveInterval=10"});
  auto file = g.dataDir() / "data.bin";
  std::string atStart = Read(file);
  g.SetGold("123456789");  // memory only until the next save
  g.Do("advance 9");       // less than ten seconds since the load
  EXPECT_EQ(Read(file), atStart) << "nothing written before the interval";
  g.Do("advance 1.2");
  std::string saved = Read(file);
  EXPECT_NE(saved, atStart) << "the periodic save wrote the new gold";
  g.SetGold("42");
  g.Do("advance 10");
  EXPECT_NE(Read(file), saved) << "and again one interval later";
}

}  // namespace
