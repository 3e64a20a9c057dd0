/*
 * Runs the save inspector's commands in-process against real files in a temporary folder and
 * checks exit codes, messages and what is left on disk. A test first creates a SaveTestFolder,
 * which points the document folder at the temporary one, so that a DataSaveBinary filled and saved
 * afterwards writes its data.bin there. The Inspector helper then runs one command at a time, and
 * its captured output becomes the next command's input file: dump text goes to pack, an export
 * code goes to import. One further test leaves the tool out and sends random floats and doubles
 * through the JSON text alone.
 */
#include "app/drillstone-save/SaveInspector.h"
#include "app/drillstone-save/SaveJson.h"
#include "engine/platform/AtomicFile.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/DocumentLock.h"
#include "persistence/SaveCode.h"
#include "persistence/SaveFileFormat.h"
#include "tests/persistence/SaveTestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <functional>
#include <random>
#include <sstream>

namespace {

// Holds the output of the latest run only: each Run replaces both strings, so check them before
// the next call.
struct Inspector {
  std::string out, err;
  int Run(std::vector<std::string> args) {
    // The build's settings go in front of the caller's arguments. A case that passes its own
    // --settings therefore gives the option twice, and the bad-settings cases rely on the second
    // one being read too.
    args.insert(args.begin(), {"--settings", DS_SOURCE_DIR "/assets/settings.json"});
    std::ostringstream o, e;
    int code = SaveInspector::Run(args, nullptr, o, e);
    out = o.str();
    err = e.str();
    return code;
  }
};

TEST(SaveInspector, DumpsAFileTheStoreWroteAndPacksItBack) {
  SaveTestFolder folder;
  {
    DataSaveBinary store;
    store.MakeData();
    store.SetString("currencygold", "12345678901234567890");
    store.SetInt("lvDatalv", 12);
    store.SetFloat("gameDatacurrentVer", 0.1f);
    // Negative zero, NaN and INT64_MIN are values a careless number conversion would lose. They
    // must come back from dump and pack unchanged.
    store.SetDouble("d", -0.0);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetBool("achievementcom3", true);
    store.SetLong("TimepauseTime", INT64_MIN);
    store.SaveData();
  }
  const std::string file = (folder / "data.bin").string();
  Inspector tool;
  ASSERT_EQ(tool.Run({"dump", file}), 0) << tool.err;
  auto json = nlohmann::json::parse(tool.out);
  EXPECT_EQ(json["_stringVal"]["currencygold"], "12345678901234567890");
  EXPECT_EQ(json["_intVal"]["lvDatalv"], 12);
  EXPECT_EQ(json["_floatVal"]["nan"], "NaN");
  // Searched in the raw text because parsing would hide the digits: 0.1f widened to a double would
  // print as 0.10000000149011612. The comma shows that the number ends after 0.1.
  EXPECT_NE(tool.out.find("\"gameDatacurrentVer\": 0.1,"), std::string::npos) << tool.out;  // shortest float text
  // The first quote in the output opens the first key, so _stringVal must start one character
  // after it. The parsed object cannot show this, as nlohmann::json sorts its keys.
  EXPECT_EQ(tool.out.find("_stringVal"), tool.out.find('"') + 1);  // record order, not sorted

  const std::string jsonFile = (folder / "edit.json").string();
  engine::WriteFileAtomic(jsonFile, tool.out);
  const std::string packed = (folder / "packed.bin").string();
  ASSERT_EQ(tool.Run({"pack", jsonFile, packed}), 0) << tool.err;
  auto a = SaveFileFormat::ReadFile(file, AES::aesKey());
  auto b = SaveFileFormat::ReadFile(packed, AES::aesKey());
  ASSERT_TRUE(b.ok()) << b.detail;
  // Compares the decoded records, not the file bytes. The NaN entry has to count as equal to
  // itself here, which a plain float comparison would deny.
  EXPECT_TRUE(a.data == b.data);

  ASSERT_EQ(tool.Run({"check", packed}), 0);
  // The seven entries are the seven Set calls above, so MakeData adds none of its own.
  EXPECT_NE(tool.out.find("readable, 7 entries"), std::string::npos) << tool.out;
  EXPECT_EQ(tool.out.find(AES::aesKey()), std::string::npos);
}

TEST(SaveInspector, BadInputGetsAMessageAndANonZeroExit) {
  SaveTestFolder folder;
  const std::string bin = (folder / "data.bin").string();
  const std::string json = (folder / "in.json").string();
  Inspector tool;
  struct Case {
    const char* name;
    std::string jsonText;  // written to in.json first, when not empty
    std::vector<std::string> args;
    int code;
    const char* says;  // part of the message on standard output or error
  };
  // Exit code 2 stands for a wrong command line or unusable settings, 1 for a file or its content
  // that cannot be used. The number cases sit just outside their types: 4294967296 is 2^32, too
  // large for a 32-bit int, and 1e300 fits a double but not a float.
  const Case cases[] = {
      {"no command", "", {}, 2, "no command"},
      {"unknown command", "", {"show", bin}, 2, "unknown command"},
      {"missing operand", "", {"pack", json}, 2, "takes 2"},
      {"unknown option", "", {"--fast", "check", bin}, 2, "unknown option"},
      {"missing file", "", {"check", bin}, 1, "not readable"},
      {"missing JSON", "", {"pack", (folder / "none.json").string(), bin}, 1, "cannot read"},
      {"not JSON", "{oops", {"pack", json, bin}, 1, "parse"},
      {"unknown member", R"({"_other": {}})", {"pack", json, bin}, 1, "unknown member"},
      {"wrong type", R"({"_intVal": {"k": "7"}})", {"pack", json, bin}, 1, "_intVal[\"k\"]"},
      {"out of range", R"({"_intVal": {"k": 4294967296}})", {"pack", json, bin}, 1, "out of range"},
      {"float too large", R"({"_floatVal": {"k": 1e300}})", {"pack", json, bin}, 1, "32-bit float"},
      {"bad settings", "", {"--settings", (folder / "none.json").string(), "check", bin}, 2, "settings"},
  };
  for (const auto& c : cases) {
    if (!c.jsonText.empty()) engine::WriteFileAtomic(json, c.jsonText);
    EXPECT_EQ(tool.Run(c.args), c.code) << c.name;
    // Both streams are searched because check reports an unreadable file on standard output, while
    // other refusals go to standard error.
    EXPECT_NE((tool.out + tool.err).find(c.says), std::string::npos) << c.name << ": " << tool.out << tool.err;
  }
  // Several cases name data.bin as pack's target, so a refused pack must not leave even a partial
  // file. The missing-file case also depends on this.
  EXPECT_FALSE(std::filesystem::exists(bin));

  // An existing file is only replaced on request, and never under a running game.
  engine::WriteFileAtomic(json, R"({"_intVal": {"k": 1}})");
  ASSERT_EQ(tool.Run({"pack", json, bin}), 0) << tool.err;
  EXPECT_EQ(tool.Run({"pack", json, bin}), 1);
  EXPECT_NE(tool.err.find("--force"), std::string::npos);
  EXPECT_EQ(tool.Run({"pack", "--force", json, bin}), 0);
  DocumentLock game;
  // The lock is held until the test ends, so the check and dump below also show that reading goes
  // on while a game holds the folder.
  ASSERT_TRUE(game.TryLock(folder.dir));
  EXPECT_EQ(tool.Run({"pack", "--force", json, bin}), 1);
  EXPECT_NE(tool.err.find("already running"), std::string::npos) << tool.err;

  engine::WriteFileAtomic(bin, "damaged");
  EXPECT_EQ(tool.Run({"check", bin}), 1);
  EXPECT_NE(tool.out.find("not cipher text"), std::string::npos) << tool.out;
  EXPECT_EQ(tool.Run({"dump", bin}), 1);
}

TEST(SaveInspector, AnInputThatIsNoFileIsRefusedByNameWithoutWaitingOnIt) {
  SaveTestFolder folder;
  ::alarm(120);  // a pipe that blocked a read would end the run here, not hang it
  namespace fs = std::filesystem;
  {
    DataSaveBinary store;
    store.MakeData();
    store.SetInt("lvDatalv", 3);
    store.SaveData();
  }
  Inspector tool;
  ASSERT_EQ(tool.Run({"export", (folder / "data.bin").string()}), 0) << tool.err;
  engine::WriteFileAtomic(folder / "code.txt", tool.out);
  const std::string bad = (folder / "bad").string(), bin = (folder / "data.bin").string(), code = (folder / "code.txt").string();
  struct Kind {
    const char* name;
    std::function<void()> make;
  };
  // Each entry creates its kind of obstacle at the same path. Opening a pipe without a writer
  // blocks, and /dev/zero never reaches an end, so a plain read of either would not return.
  const Kind kinds[] = {
      {"a folder", [&] { fs::create_directory(bad); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(bad.c_str(), 0644), 0); }},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", bad); }},
      {"far too large", [&] {
         engine::WriteFileAtomic(bad, "");
         // Growing an empty file gives it four times the permitted size without writing that much
         // data.
         fs::resize_file(bad, 4 * SaveFileFormat::kMaxFileBytes);
       }},
  };
  const std::vector<std::string> uses[] = {
      {"dump", bad}, {"check", bad}, {"export", bad}, {"pack", bad, (folder / "out.bin").string()}, {"import", bad, bin},
      {"import", code, bad},  // the save it would replace cannot be kept first
      {"--settings", bad, "check", bin},
  };
  for (const auto& kind : kinds) {
    for (const auto& args : uses) {
      SCOPED_TRACE(std::string(kind.name) + " as " + args[0] + " " + args[1]);
      // Every one of the 28 runs (4 kinds, 7 uses) starts from a new obstacle. For the link,
      // remove_all deletes the link itself and not /dev/zero.
      fs::remove_all(bad);
      kind.make();
      EXPECT_NE(tool.Run(args), 0);
      EXPECT_NE((tool.out + tool.err).find(bad), std::string::npos) << tool.out << tool.err;
      EXPECT_FALSE(fs::exists(folder / "out.bin"));
    }
  }
  ::alarm(0);
  EXPECT_EQ(SaveFileFormat::ReadFile(bin, AES::aesKey()).data._intVal.at("lvDatalv"), 3) << "the save is untouched";
}

TEST(SaveJson, FloatsSurviveTheTripThroughText) {
  std::mt19937 rng(3);
  BinaryData d;
  for (int i = 0; i < 20000; ++i) {
    // The cast matters: rng() may return a type wider than 32 bits, and bit_cast needs both sizes
    // equal. Random bit patterns also reach subnormals and infinities, and the fixed seed makes a
    // failure repeatable.
    d._floatVal["f" + std::to_string(i)] = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    d._doubleVal["d" + std::to_string(i)] = std::bit_cast<double>((static_cast<uint64_t>(rng()) << 32) | rng());
  }
  // NaN payloads need not survive; everything else must, to the bit.
  std::erase_if(d._floatVal, [](const auto& e) { return std::isnan(e.second); });
  std::erase_if(d._doubleVal, [](const auto& e) { return std::isnan(e.second); });
  auto text = SaveJson::ToJson(d).dump();
  EXPECT_TRUE(SaveJson::FromJson(nlohmann::json::parse(text)) == d);
}

}  // namespace

namespace {

// export and import: a save travels as a code between two folders; a code that cannot be read
// is refused with a non-zero exit, and the file it would replace stays as it was.
TEST(SaveInspector, ExportsACodeAndImportsItKeepingTheOldSave) {
  SaveTestFolder folder;
  {
    DataSaveBinary store;
    store.MakeData();
    store.SetInt("lvDatalv", 12);
    store.SetString("currencygold", "4242");
    store.SetInt("drillmaxlv", 9);
    store.SaveData();
  }
  const std::string from = (folder / "data.bin").string();
  Inspector tool;
  ASSERT_EQ(tool.Run({"export", from}), 0) << tool.err;
  const std::string code = tool.out;
  // The only line break is the last character, and the slicing of the code further down counts on
  // it.
  ASSERT_EQ(code.find('\n'), code.size() - 1) << "one line";
  engine::WriteFileAtomic(folder / "code.txt", code);

  std::filesystem::create_directory(folder / "other");
  const std::string to = (folder / "other" / "data.bin").string();
  ASSERT_EQ(tool.Run({"import", (folder / "code.txt").string(), to}), 0) << tool.err;
  // Fairystone was never set in the store, so the summary shows it as 0.
  EXPECT_NE(tool.out.find("level 12, gold 4242, fairystone 0, highest drill 9"), std::string::npos) << tool.out;
  auto read = [](const std::string& f) { return SaveFileFormat::ReadFile(f, AES::aesKey()); };
  EXPECT_EQ(read(to).data, read(from).data);

  // Again over the imported one: the old save is kept under its own name first.
  const std::string before = *engine::ReadFile(to);
  ASSERT_EQ(tool.Run({"import", (folder / "code.txt").string(), to}), 0) << tool.err;
  bool kept = false;
  for (const auto& e : std::filesystem::directory_iterator(folder / "other")) {
    if (e.path().filename().string().find("data.bin.before-import-") == 0) kept = engine::ReadFile(e.path()) == before;
  }
  EXPECT_TRUE(kept);

  // Refused codes: each says why, exits 1 and leaves the file alone.
  std::string changed = code;
  // Swaps one character in the middle for a different one, whatever stood there.
  changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
  // Takes off the four-character prefix, the 13 characters of the dot and check digits, and the
  // line break. A code of 118 characters leaves a body of 100.
  std::string body = code.substr(4, code.size() - 1 - 4 - 13);
  std::string newer = "DS2." + body;
  // The check digits are computed anew over the changed prefix and body, so the version is the
  // only reason left to refuse this code.
  newer += "." + SaveCode::CheckDigits(newer);
  const std::pair<std::string, const char*> refused[] = {
      {changed, "damaged"}, {code.substr(0, code.size() / 3), "cut short"}, {newer, "newer version"}, {"", "empty"}};
  const std::string now = *engine::ReadFile(to);
  for (const auto& [text, why] : refused) {
    engine::WriteFileAtomic(folder / "bad.txt", text);
    EXPECT_EQ(tool.Run({"import", (folder / "bad.txt").string(), to}), 1) << why;
    EXPECT_NE(tool.err.find(why), std::string::npos) << tool.err;
    EXPECT_EQ(*engine::ReadFile(to), now) << why;
  }
  // A damaged save file gives no code.
  engine::WriteFileAtomic(folder / "broken.bin", "not a save");
  EXPECT_EQ(tool.Run({"export", (folder / "broken.bin").string()}), 1);
  // Nothing may reach standard output on failure, or a caller who saves the output would keep it
  // as a code.
  EXPECT_TRUE(tool.out.empty());
}

// A stale level in an empty drill record (above the highest drill) is named by the import as a
// value the game will repair; the save is still imported.
TEST(SaveInspector, ImportNamesAStaleLevelInAnEmptyDrillRecord) {
  SaveTestFolder folder;
  {
    DataSaveBinary store;
    store.MakeData();
    store.SetInt("drillmaxlv", 1);
    store.SetInt("drilldatamade", 15);
    // Marks all 15 records empty, so the level set next belongs to no drill.
    for (int n = 0; n < 15; ++n) store.SetInt("drillindex" + std::to_string(n), -1);
    store.SetInt("drilllv4", 2147483647);
    store.SaveData();
  }
  Inspector tool;
  ASSERT_EQ(tool.Run({"export", (folder / "data.bin").string()}), 0) << tool.err;
  engine::WriteFileAtomic(folder / "code.txt", tool.out);
  std::filesystem::create_directory(folder / "other");
  ASSERT_EQ(tool.Run({"import", (folder / "code.txt").string(), (folder / "other" / "data.bin").string()}), 0) << tool.err;
  // The notice comes on standard error although the import succeeds with exit code 0.
  EXPECT_NE(tool.err.find("the save holds drilllv4 = 2147483647; the game will repair it"), std::string::npos) << tool.err;
}

}  // namespace
