#pragma once
// Reports of protected values that were edited from outside the game. Holders queue them
// here as they find them; net/TamperReportSender takes the pending reports, keeps them on disk
// and posts them to the server's banDoubtURL endpoint with the player's id.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class UserBanControl {
 public:
  struct Report {
    std::string name;  // the holder's store key, or the name of an in-memory value
    std::string kind;  // "int", "long", "bigint" or "string"
    int count = 1;     // detections of this value since it was queued
  };
  // A burst of detections must not grow memory without bound; past this, new names only
  // add to detections().
  static constexpr size_t kMaxPending = 32;

  static void Suspect(std::string_view name, std::string_view kind);
  static const std::deque<Report>& pending() { return pending_; }
  static std::vector<Report> TakePending();
  // Every detection since start, including those folded into a pending report.
  static size_t detections() { return detections_; }
  static void Reset();

 private:
  static inline std::deque<Report> pending_;
  static inline size_t detections_ = 0;
};
