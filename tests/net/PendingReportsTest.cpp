// The file of reports not yet taken by the server: held to what can be sent where it is read,
// kept aside when it cannot be read, replaced whole when it changes.
#include "net/PendingReports.h"

#include "engine/platform/AtomicFile.h"
#include "support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// dir is initialised from folder.path(), so folder has to stay declared above it.
struct Folder {
  testing_support::TempFolder folder;
  fs::path dir = folder.path();
  explicit Folder(const std::string& name) : folder("reports-" + name) {}
  fs::path file() const { return dir / std::string(PendingReports::kFileName); }
};

// A record that can be sent as it stands. The count is a json value rather than an int, so that a
// test can also put text or a number beyond the int range there.
json Entry(const std::string& id, json count = 1) {
  return {{"reportId", id}, {"userID", ""}, {"version", "0.1"}, {"name", "currencygold"}, {"kind", "bigint"}, {"count", count}};
}

TEST(PendingReports, AReadFileKeepsWhatCanBeSentAndHoldsCountsToTheirRange) {
  Folder f("load");
  json bad = Entry("bad-kind");
  bad["kind"] = "float";
  json noName = Entry("no-name");
  noName["name"] = "";
  // Five of the eleven entries survive. The id with a space, the 65-character id, the unknown
  // kind, the empty name, the second "kept-1" and the bare string are dropped. An odd count does
  // not cost a report its place: 0 becomes 1, the text "7" becomes 1, and 1000000000000 is held to
  // 2147483647.
  json list = json::array({Entry("kept-1"), Entry("bad id!"), Entry(std::string(65, 'a')), bad, noName, Entry("kept-1"), Entry("zero", 0),
                           Entry("huge", int64_t{1000000000000}), Entry("text", "7"), "not a record", Entry("kept-2", 4)});
  engine::WriteFileAtomic(f.file(), json{{"reports", list}}.dump());
  PendingReports p(f.file());
  p.Load();
  std::vector<std::pair<std::string, int>> got;
  for (const auto& r : p.reports()) got.emplace_back(r.reportId, r.count);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"kept-1", 1}, {"zero", 1}, {"huge", 2147483647}, {"text", 1}, {"kept-2", 4}}));
}

TEST(PendingReports, AFileThatCannotBeReadIsKeptAside) {
  // Three depths of damage: text that is not JSON, JSON that is not an object, and an object whose
  // "reports" is not a list.
  for (const char* text : {"{not json", "[]", R"({"reports": 5})"}) {
    SCOPED_TRACE(text);
    Folder f("damaged");
    engine::WriteFileAtomic(f.file(), text);
    PendingReports p(f.file());
    p.Load();
    EXPECT_TRUE(p.reports().empty());
    ASSERT_FALSE(p.keptAside().empty());
    EXPECT_EQ(engine::ReadFile(p.keptAside()), std::string(text));
    EXPECT_FALSE(fs::exists(f.file())) << "a new list begins; the old one is not overwritten";
  }
}

TEST(PendingReports, EveryChangeIsWrittenWholeAndAnEmptyListLeavesNoFile) {
  Folder f("save");
  PendingReports p(f.file());
  std::string id = PendingReports::NewId();
  EXPECT_TRUE(PendingReports::ValidId(id));
  EXPECT_NE(id, PendingReports::NewId());
  ASSERT_TRUE(p.Add({id, "player", "0.1", "drilllv3", "int", 2}));
  ASSERT_TRUE(p.Save());
  // A second object reads the file back, so the checks below see what reached the disk and not
  // what p still holds in memory.
  PendingReports again(f.file());
  again.Load();
  ASSERT_EQ(again.reports().size(), 1u);
  EXPECT_EQ(again.reports()[0].reportId, id);
  EXPECT_EQ(again.reports()[0].name, "drilllv3");
  EXPECT_EQ(again.reports()[0].count, 2);
  // This was the only report. Saving the empty list removes the file and still counts as a
  // success.
  again.Remove(id);
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(fs::exists(f.file()));
}

}  // namespace
