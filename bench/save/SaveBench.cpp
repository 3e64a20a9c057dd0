// Costs of the save store and the protected holders. The encode and decode paths are timed
// alone; SaveData and MakeData whole, once in a memory-backed folder (/dev/shm, where a flush
// costs next to nothing) and once on the disk, whose difference is the flush cost.
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/SaveFileFormat.h"
#include "values/SecureInt.h"
#include "values/VxSecureBigInt.h"
#include "values/VxSecureInt.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// About the game's key space: drill records, shop counts, achievements, currencies.
void Fill500(DataSaveBinary& s) {
  // The six loops use distinct key prefixes and add up to 200 + 120 + 100 + 50 + 20 + 10 = 500
  // entries, covering each value type.
  for (int i = 0; i < 200; ++i) s.SetInt("d_s_datalv" + std::to_string(i), i * 13);
  for (int i = 0; i < 120; ++i) s.SetBool("achievementcom" + std::to_string(i), i % 3 == 0);
  // Each text has 22 or 23 digits, more than a 64-bit integer can hold.
  for (int i = 0; i < 100; ++i) s.SetString("stagedig" + std::to_string(i), std::to_string(i) + "123456789012345678901");
  for (int i = 0; i < 50; ++i) s.SetFloat("posx" + std::to_string(i), i * 0.37f);
  // The 64-bit one is needed: the shifts run from 30 to 49, beyond what a 32-bit int can take.
  for (int i = 0; i < 20; ++i) s.SetLong("TimepauseTime" + std::to_string(i), int64_t{1} << (i + 30));
  for (int i = 0; i < 10; ++i) s.SetDouble("rate" + std::to_string(i), i / 7.0);
}

std::filesystem::path MakeFolder(bool memory) {
  // Without /dev/shm the memory variant quietly falls back to the disk folder, and the two save
  // timings then measure the same thing.
  std::filesystem::path base = memory && std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : DS_BENCH_DISK_DIR;
  std::string pattern = (base / "ds-bench-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer rather than a
  // literal. The new folder has a unique name, so no run starts from another's files.
  return ::mkdtemp(pattern.data());
}

// Declare it before the store in a benchmark: it sets the document folder that the store works in,
// and as the first local it is destroyed last, removing the folder once the store is gone.
struct Folder {
  std::filesystem::path dir;
  explicit Folder(bool memory) : dir(MakeFolder(memory)) {
    engine::log::SetVerbose(false);
    engine::Settings::Get().LoadFile(DS_SOURCE_DIR "/assets/settings.json");
    engine::Platform::Get().SetDocumentFolder(dir);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
};

void BM_EncodeFile500(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  Fill500(s);
  const std::string key = AES::aesKey();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::EncodeFile(s.binaryData, key));
  // Encodes once more after the loop, so the size is reported without being timed.
  state.counters["bytes"] = static_cast<double>(SaveFileFormat::EncodeFile(s.binaryData, key).size());
}
BENCHMARK(BM_EncodeFile500)->Unit(benchmark::kMicrosecond);

void BM_DecodeFile500(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  Fill500(s);
  const std::string key = AES::aesKey();
  // Encoded with the same key before the loop, so only decoding is timed.
  const std::string file = SaveFileFormat::EncodeFile(s.binaryData, key);
  for (auto _ : state) benchmark::DoNotOptimize(SaveFileFormat::DecodeFile(file, key));
}
BENCHMARK(BM_DecodeFile500)->Unit(benchmark::kMicrosecond);

void SaveData500(benchmark::State& state, bool memory) {
  Folder f(memory);
  DataSaveBinary s;
  s.MakeData();
  Fill500(s);
  int n = 0;
  for (auto _ : state) {
    // A new value each time gives every save a real change to write. The key is not one of the
    // filled ones, so the store holds 501 entries from the first iteration on.
    s.SetInt("gameDataplayTime", ++n);
    if (s.SaveData() != DataSaveBinary::SaveResult::Written) state.SkipWithError("save failed");
  }
}
void BM_SaveData500_Memory(benchmark::State& state) { SaveData500(state, true); }
void BM_SaveData500_Disk(benchmark::State& state) { SaveData500(state, false); }
BENCHMARK(BM_SaveData500_Memory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveData500_Disk)->Unit(benchmark::kMicrosecond);

void BM_MakeData500(benchmark::State& state) {
  Folder f(true);
  {
    // This store only writes the file; its block ends before the loop, so the timed stores start
    // from what is on disk.
    DataSaveBinary s;
    s.MakeData();
    Fill500(s);
    s.SaveData();
  }
  for (auto _ : state) {
    // A fresh store per iteration, since loading into one already filled would be a different
    // measurement. Its construction and destruction count too.
    DataSaveBinary s;
    s.MakeData();
    benchmark::DoNotOptimize(s.binaryData);
  }
}
BENCHMARK(BM_MakeData500)->Unit(benchmark::kMicrosecond);

void BM_VxSecureIntRead(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  // The holder is not handed the store; the store is merely set up before it and outlives it.
  VxSecureInt gem("currency", "gem");
  gem.val(12345);
  for (auto _ : state) benchmark::DoNotOptimize(gem.val());
}
BENCHMARK(BM_VxSecureIntRead);

void BM_VxSecureIntWrite(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  // Unlike the read benchmark, writes are timed against a store that already holds the 500
  // entries.
  Fill500(s);
  VxSecureInt gem("currency", "gem");
  int32_t v = 0;
  // The value changes on each pass, so no write repeats the one before.
  for (auto _ : state) gem.val(++v);
}
BENCHMARK(BM_VxSecureIntWrite);

// Needs no folder or store, which leaves the holder's own write and read as the cost measured.
void BM_SecureIntReadWrite(benchmark::State& state) {
  SecureInt lv("mergeObject");
  int32_t v = 0;
  for (auto _ : state) {
    lv.val(++v);
    benchmark::DoNotOptimize(lv.val());
  }
}
BENCHMARK(BM_SecureIntReadWrite);

void BM_VxSecureBigIntRead(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  VxSecureBigInt gold("currency", "gold");
  // A 24-digit amount, well past 64 bits, so the big-number path is exercised.
  gold.SetValue("123456789012345678901234");
  for (auto _ : state) benchmark::DoNotOptimize(gold.val());
}
BENCHMARK(BM_VxSecureBigIntRead);

void BM_VxSecureBigIntAdd(benchmark::State& state) {
  Folder f(true);
  DataSaveBinary s;
  s.MakeData();
  Fill500(s);
  VxSecureBigInt gold("currency", "gold");
  gold.SetValue("123456789012345678901234");
  // The amount grows by 7 per pass and keeps its 24 digits, so early and late iterations cost
  // about the same.
  for (auto _ : state) gold.AddValue(int32_t{7});
}
BENCHMARK(BM_VxSecureBigIntAdd);

}  // namespace
