#pragma once
// A scripted player. Every few seconds of play it looks at the board and acts the way a
// person would, through taps, drags and the back key (or the buttons' own click actions):
//   active        buys the best drill the purse allows, merges every pair, keeps the field full
//                 of its best drills, opens boxes, claims quests and the offline reward, and
//                 closes every advert offer;
//   advert-taker  the same, and takes every advert offer (double speed, the UFO, the gold box,
//                 the multi-drill offer, the free drill, the multiplied offline reward), doing
//                 nothing else while an advert plays; where the gate spaces rewards out
//                 (no advert provider) it takes an offer only when the gate would grant it;
//   active-upgrades  the active player, and buys each upgrade step once it pays back within
//                 --payback seconds of play (the discount by what it saves on the drills the
//                 income buys; the rest time by what the extra cap pays on the next absence), saving
//                 its gold for a step that qualifies; spends fairystone where a fairystone pays
//                 most: the tripled offline reward, the UFO, double speed, the shop's
//                 fairystone drills;
//   casual        the active-upgrades player in three sessions of 15 minutes a day with the game
//                 closed between, keeping 3 fairystone back to triple the next offline reward;
//   idle          plays as the active player for a minute every hour and closes the game in
//                 between.
#include "SimGame.h"
#include "SimRecord.h"

#include <chrono>
#include <string>

class SimPlayer {
 public:
  SimPlayer(SimGame& game, SimRecord& record) : game_(game), record_(record), options_(game.options()) {}
  // Plays until the game clock reads `until` seconds.
  void PlayUntil(double until);

 private:
  void Think();
  // An open panel or pop-up dealt with; true when there was one.
  bool HandlePanels();
  void OpenBoxes();
  bool MergeOnePair();
  void FillField();
  void Buy();
  void MakeRoom();
  void ClaimQuests();
  void TakeAdverts();
  // active-upgrades, casual.
  void BuyUpgrades();
  void SpendFairystone();
  void TouchUfo();
  // The collect, advert or fairystone choice on the offline reward; the gold it brought counted.
  void CollectOfflineReward();
  // What the UFO's panel offers, in gold, and what a fairystone spent elsewhere brings now.
  double UfoValue() const;
  double BestStandingValuePerStone(std::string* what = nullptr, std::string* button = nullptr, int* price = nullptr);
  // The working drills' gold a second without the running bonuses.
  double BaseGoldPerSecond() const;
  // Game time left of the current session (visits), or a day for a player who never leaves.
  double SessionLeft() const;
  // Fairystone kept back (casual: the next offline reward's tripling).
  int Reserve() const { return options_.policy == SimPolicy::casual ? 3 : 0; }
  // An upgrade step pays back: the gold is saved for it, not spent on drills.
  bool savingForUpgrade_ = false;
  double visitEnd_ = 1e300;
  void Advert(const std::string& tap);
  bool SomethingToBuy() const;
  void Progress(double until, bool last = false);
  std::string Cell(int c) const { return "board/cell" + std::to_string(c); }
  // A quick flick: three moves instead of a hand's dozen, each a whole frame of the game.
  bool Drag(const std::string& from, const std::string& to) { return game_.Do("drag " + from + " " + to + " 3"); }

  SimGame& game_;
  SimRecord& record_;
  const SimOptions& options_;
  bool adverts() const { return options_.policy == SimPolicy::adverts; }
  bool upgrades() const { return BuysUpgrades(options_.policy); }
  bool trashQuestion_ = false;  // a drill went to the trash: its question may follow
  bool justReturned_ = false;
  std::chrono::steady_clock::time_point lastProgress_{};
};
