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
  std::string stageDug;    // decimal, the gold dug in the current stage so far
};

// The figures of one run that the spread of several runs is taken over: the milestones and a
// few summary figures, each a duration or a count, empty when not reached. Written as text
// lines so that a run in another process can hand them over.
struct SimFigures {
  struct Row {
    std::string name;
    bool duration = true;
    std::optional<double> value;
  };
  std::vector<Row> rows;
  void Write(std::ostream& out) const;
  static SimFigures Read(std::istream& in);
};

// The median, lowest and highest of one figure over several runs. A run that did not reach
// it counts as later than every run that did: the median is empty when half or more missed,
// the highest when any missed.
struct SimSpread {
  std::optional<double> median, lowest, highest;
  int missing = 0;
  static SimSpread Of(std::vector<std::optional<double>> values);
};
// The spread table of several runs, row by row as the first run lists them.
void PrintSpread(std::ostream& out, const std::string& title, const std::vector<SimFigures>& runs);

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
  void AdvertWatched(double now, double seconds) {
    advertTimes_.push_back(now);
    advertSeconds_ += seconds;
  }
  // A launch after the game was closed: a session (casual) or a visit (idle) begins.
  void SessionStarted(double now);
  void OfflineRewardCollected(double gold, bool tripled) {
    ++offlineRewards_;
    offlineGold_ += gold;
    if (tripled) ++offlineTripled_;
  }
  void UpgradeBought(double now, bool discount, int level) { upgrades_.push_back({now, discount, level}); }
  void FairystoneSpent(const std::string& on, int amount);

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
  int adverts() const { return static_cast<int>(advertTimes_.size()); }
  const std::vector<double>& advertTimes() const { return advertTimes_; }
  int offlineRewards() const { return offlineRewards_; }
  double offlineGold() const { return offlineGold_; }
  int offlineTripled() const { return offlineTripled_; }
  struct Upgrade {
    double time;
    bool discount;
    int level;  // the level reached
  };
  const std::vector<Upgrade>& upgrades() const { return upgrades_; }
  // Of the first `count` sessions (the first launch is the first), how many saw a new highest
  // drill; the sessions played so far when fewer.
  int SessionsWithNewDrill(int count, int* played = nullptr) const;
  // The figures the spread of several runs is taken over.
  SimFigures Figures(double end) const;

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
  std::vector<double> advertTimes_;
  double advertSeconds_ = 0;
  std::vector<double> sessionStarts_{0.0};
  int offlineRewards_ = 0, offlineTripled_ = 0;
  double offlineGold_ = 0;
  std::vector<Upgrade> upgrades_;
  std::vector<std::pair<std::string, int>> fairystone_;  // what it was spent on, how much in all
};
