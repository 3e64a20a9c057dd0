#pragma once
// Anti-tamper reports not yet taken by the server, kept in a small file of their own
// ("tamperReports.json" in the document folder) so that a report whose sending failed goes out
// at a later launch. The file is replaced atomically at every change; one that cannot be read
// is kept aside and a new list begins. Each report carries an id of its own, so a resend of a
// report the server already has is stored there once.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class PendingReports {
 public:
  struct Report {
    std::string reportId;
    std::string userID;
    std::string version;
    std::string name;
    std::string kind;
    int count = 1;
  };
  static constexpr std::string_view kFileName = "tamperReports.json";
  // More than this many waiting reports are not kept: a store that never takes them must not
  // grow the file without bound.
  static constexpr size_t kMaxReports = 256;
  static constexpr size_t kMaxIdLength = 64;
  static constexpr size_t kMaxTextLength = 256;
  // The file is read up to this (a full list is far smaller): anything larger is not ours.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;

  explicit PendingReports(std::filesystem::path file);

  // Reads the file: entries that cannot be sent as they are (a bad id, kind or text) are left
  // out and a count out of range is held to it, each with a warning.
  void Load();
  // Writes the list, or removes the file when the list is empty. False (and a logged error)
  // when the disk refused; the list stays in memory and is written with the next change.
  bool Save();

  const std::vector<Report>& reports() const { return reports_; }
  // False when the list is full (the report is logged and not kept).
  bool Add(Report report);
  void Remove(std::string_view reportId);
  const std::filesystem::path& file() const { return file_; }
  // Where an unreadable file was put, if one was.
  const std::filesystem::path& keptAside() const { return keptAside_; }

  // 1–64 characters of [0-9A-Za-z_-].
  static bool ValidId(std::string_view id);
  static bool ValidKind(std::string_view kind);
  // 32 hexadecimal digits from the system's random source: unique across devices and launches.
  static std::string NewId();

 private:
  void KeepAside(const std::string& why);
  std::filesystem::path file_;
  std::filesystem::path keptAside_;
  std::vector<Report> reports_;
};
