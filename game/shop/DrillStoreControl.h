#pragma once
// The shop panel: every drill level in a recycling list, the player's gold and fairystone, and
// the advertised free-drill offer (its level and the badge on the shop button). A cell's buy
// button depends on how its level stands to the highest drill reached.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "engine/scene/ScrollView.h"
#include "ui/UIPanelBack.h"
#include "values/BigInt.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

class DrillStoreCell;
class VxLabel;

class DrillStoreControl : public UIPanelBack, public engine::RecyclingList::DataSource, public engine::Current<DrillStoreControl> {
 public:
  static constexpr float kCellSize = 250;
  // The list opens this far down per level above the eighth (less than a cell: the levels
  // just below the gold range stay in view).
  static constexpr float kScrollStep = 160;
  static constexpr double kLoadDelay = 0.3;

  DrillStoreControl();

  engine::RecyclingList* scroller = nullptr;
  // Makes a new cell view for the list to recycle (the cell template).
  std::function<std::unique_ptr<DrillStoreCell>()> cellTemplate;
  engine::Node* FreeDrillBadge = nullptr;
  int FreeDrillLv = -1;
  VxLabel* GoldLabel = nullptr;
  VxLabel* GemLabel = nullptr;
  bool eventAdded = false;

  void Show();
  void ShowFreeDrill();
  // The shop data's free-drill check on a clock tick: an offer that is not due is withdrawn,
  // a due one is shown unless one already stands.
  void FreeDrillCheck(bool due);
  // The advertised free drill of level `lv` was granted (from this panel or the quick-buy
  // strip): one boxed drill for the board, the offer's timer restarts and the offer ends.
  void TakeFreeDrill(int lv);
  void LoadData();

  int NumberOfCells(engine::RecyclingList& list) override;
  float CellSize(engine::RecyclingList& list, int index) override;
  engine::Node* CellView(engine::RecyclingList& list, int index) override;

  void Awake() override;

  nlohmann::json StateJson() const;

 private:
  void AddEvent();
  void RemoveEvent();
  void SetGold(const BigInt& gold);
  void SetGem(int gem);
  engine::Subscriptions purse_;
  engine::Subscription language_;
  engine::Scheduler::Id loadCall_ = 0;
};
