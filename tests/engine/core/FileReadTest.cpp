// The one reader of files: regular files within the caller's cap, and a clear "why not" for
// anything else, without ever blocking on what stands in a file's place.
#include "engine/core/FileRead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using Status = engine::LimitedRead::Status;

// A folder of its own for a test. Its going removes whatever the cases left in it; remove_all
// deletes a link itself and leaves the link's target alone.
struct Folder {
  fs::path dir;
  Folder() {
    // mkdtemp writes the name it chose over the six X's, so it needs a writable string rather than
    // a path's own text.
    std::string pattern = (fs::temp_directory_path() / "ds-read-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
  }
  ~Folder() {
    // With an error code remove_all reports a failure there instead of throwing it out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

TEST(FileRead, TakesRegularFilesWithinTheCapAndSaysWhatElseStandsThere) {
  Folder folder;
  // Small enough to write in full: one byte over gives the "65 bytes" the detail must name.
  constexpr size_t cap = 64;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Status status;
    const char* says;  // in the detail
    size_t bytes = 0;  // read, when Read
  };
  const Case cases[] = {
      {"at the cap", [](auto& f) { std::ofstream(f) << std::string(cap, 'x'); }, Status::Read, "", cap},
      {"empty", [](auto& f) { std::ofstream{f}; }, Status::Read, ""},
      {"a link to a file", [&](auto& f) { std::ofstream(folder.dir / "target") << "x"; fs::create_symlink(folder.dir / "target", f); },
       Status::Read, "", 1},
      {"one byte over", [](auto& f) { std::ofstream(f) << std::string(cap + 1, 'x'); }, Status::TooLarge, "65 bytes"},
      {"missing", [](auto&) {}, Status::Missing, ""},
      {"a link to nothing", [&](auto& f) { fs::create_symlink(folder.dir / "nothing", f); }, Status::Missing, ""},
      {"a folder", [](auto& f) { fs::create_directory(f); }, Status::NotAFile, "a folder"},
      {"a pipe with no writer", [](auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, Status::NotAFile, "a pipe"},
      {"a link to /dev/zero", [](auto& f) { fs::create_symlink("/dev/zero", f); }, Status::NotAFile, "a character device"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new name for each case, so that the folder, link or pipe of an earlier one doesn't stand
    // in the way.
    const fs::path file = folder.dir / ("case" + std::to_string(n++));
    c.make(file);
    // Reading and checking must agree on status and message for the same file; only the read
    // brings the text.
    for (bool read : {true, false}) {
      auto r = read ? engine::ReadFileLimited(file, cap) : engine::CheckFileLimited(file, cap);
      EXPECT_EQ(r.status, c.status) << r.detail;
      // An empty `says` is found in any text, so those cases leave the detail open.
      EXPECT_NE(r.detail.find(c.says), std::string::npos) << r.detail;
      EXPECT_EQ(r.Refusal().rfind(file.string(), 0), 0u) << "the message names the file";
      EXPECT_EQ(r.text.size(), read ? c.bytes : 0u);
    }
  }
}

}  // namespace
