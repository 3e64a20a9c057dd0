// Money texts, the price and multiply formulas on 30-digit amounts, and loading the tables.
#include "TableGen.h"
#include "balance/DrillStaticData.h"
#include "balance/FormulaData.h"
#include "balance/LvStaticData.h"
#include "balance/StageStaticData.h"
#include "balance/StaticData.h"
#include "balance/TableRows.h"
#include "engine/core/Assets.h"
#include "engine/core/Settings.h"
#include "text/NumberFormat.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// Times number formatting, two FormulaData calls and the loading of the data tables. The inputs
// are built once, outside the timed loops, and DoNotOptimize keeps the compiler from dropping
// results nobody reads. The table benchmarks first build an asset folder through Assets, then call
// StaticData::Reset in every iteration so that no pass finds the tables of the one before.
const std::string k20 = "12345678901234567890";
const std::string k60 = "123456789012345678901234567890123456789012345678901234567890";
const BigInt k30 = BigInt::FromString("123456789012345678901234567890");

void BM_ToMString20(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NumberFormat::ToMString(std::string_view(k20)));
}
BENCHMARK(BM_ToMString20);

void BM_ToMString60(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(NumberFormat::ToMString(std::string_view(k60)));
}
BENCHMARK(BM_ToMString60);

void BM_GetDrillPrice30(benchmark::State& state) {
  int count = 0;
  // The second argument cycles through 1 to 16, so the timing is not that of one value: count 15
  // gives 16, and count 16 gives 1 again.
  for (auto _ : state) benchmark::DoNotOptimize(FormulaData::GetDrillPrice(k30, 1 + (count++ & 15), 15));
}
BENCHMARK(BM_GetDrillPrice30);

void BM_DrillMultyplyDouble30(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(FormulaData::DrillMultyplyDouble(k30, 2.3));
}
BENCHMARK(BM_DrillMultyplyDouble30);

// The shipped tables, built into a temporary asset folder with a benchmark key.
struct Assets {
  // Must stay declared before dir, which is initialised from its path.
  testing_support::TempFolder folder{"bench-tables"};
  std::filesystem::path dir = folder.path();
  Assets() {
    const char* key = "Bench-Key-0123456789-abcdefghijk";
    // The same key goes to the settings and to TableGen::Build, so the tables are read with the
    // key they were built with.
    engine::Settings::Get().Set("AES.aesKey", key);
    auto src = std::filesystem::path(DS_SOURCE_DIR) / "assets";
    TableGen::Build(src / "tables", src / "strings", dir / "resources", key);
    engine::assets::SetDir(dir);
  }
};

void BM_LoadAllTables(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count: the tables are built on the first call only, outside the timed loop.
  static Assets assets;
  for (auto _ : state) {
    StaticData::Reset();
    benchmark::DoNotOptimize(StaticData::getData(FileName::drillData));
  }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// Loading plus building every table's records, as the start-up does.
void BM_LoadAndMakeAllTables(benchmark::State& state) {
  // A separate instance from the one in BM_LoadAllTables, so this benchmark also works when run
  // alone. Its first call builds the tables again and points the asset folder at them.
  static Assets assets;
  for (auto _ : state) {
    StaticData::Reset();
    // New objects in each pass, so MakeData starts from empty ones; their construction and
    // destruction are part of the measured time.
    DrillStaticData drills;
    StageStaticData stages;
    LvStaticData levels;
    drills.MakeData();
    stages.MakeData();
    levels.MakeData();
    benchmark::DoNotOptimize(TableRows::Quests());
    benchmark::DoNotOptimize(TableRows::DrillPrices());
    benchmark::DoNotOptimize(TableRows::RestTimes());
  }
}
BENCHMARK(BM_LoadAndMakeAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
