#pragma once
// What a simulated run measured: when each milestone was reached, samples of the purse and
// the progress over time, the longest wait for a new highest drill, and what the player
// reported (visits with nothing to buy, adverts watched).
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

struct SimSample {
  double time = 0;
  std::string gold;        // decimal
  std::string goldPerSec;  // decimal, the working drills' gold a second with the bonuses running
  int level = 0;
  int stage = 0;
  int drill = 0;           // highest drill level reached
};

struct SimMilestone {
  enum Kind { stage, level, drill } kind;
  int value;
  std::optional<double> reached;
  std::string Name() const;
};

class SimRecord {
 public:
  // Samples every `sampleSeconds` of play (and at each launch).
  explicit SimRecord(double sampleSeconds);

  // Looks at the running game; cheap enough for every frame.
  void Observe(double now);
  // The player came back after an absence: could it buy anything with what it found?
  void Returned(double now, bool somethingToBuy);
  void AdvertWatched(double seconds) {
    ++adverts_;
    advertSeconds_ += seconds;
  }

  const std::vector<SimMilestone>& milestones() const { return milestones_; }
  std::optional<double> Reached(SimMilestone::Kind kind, int value) const;
  const std::vector<SimSample>& samples() const { return samples_; }
  // The longest span without a new highest drill while the highest was below `below`, with
  // the level it waited at; the wait still running at `end` counts.
  struct Wait {
    double seconds = 0;
    double from = 0;
    int level = 0;
  };
  Wait LongestDrillWait(int below, double end) const;
  int returns() const { return returns_; }
  int returnsWithNothingToBuy() const { return static_cast<int>(emptyReturnTimes_.size()); }
  int adverts() const { return adverts_; }

  // The milestone table and the run's summary lines, the same for the same run.
  void PrintTable(std::ostream& out, const std::string& title, double end) const;
  void WriteCsv(std::ostream& out) const;

  static std::string Duration(double seconds);

 private:
  void Sample(double now);
  double every_;
  double nextSample_ = 0;
  std::vector<SimMilestone> milestones_;
  std::vector<SimSample> samples_;
  std::vector<std::pair<double, int>> newDrills_;  // (time, level) of each new highest drill
  int lastDrill_ = 0;
  int returns_ = 0;
  std::vector<double> emptyReturnTimes_;
  int adverts_ = 0;
  double advertSeconds_ = 0;
};
