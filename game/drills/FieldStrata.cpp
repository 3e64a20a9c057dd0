/*
 * Maps the stage number to a stratum and changes the ground pictures only when that stratum
 * changes.
 */
#include "drills/FieldStrata.h"

#include "engine/scene/Widgets.h"

#include <algorithm>
#include <iterator>

namespace {

// The first stage of each stratum: every three or four stages at first, then further apart.
constexpr int kFirstStage[FieldStrata::kStrata] = {4, 7, 10, 14, 18, 23, 29, 36, 45, 60, 80, 110};

}  // namespace

FieldStrata::FieldStrata() : engine::Node("strata") {}

int FieldStrata::StratumOf(int stage) {
  // Counts the first stages that are not above the given stage: stage 3 gives 0, stage 4 gives 1,
  // stage 9 gives 2, and 110 or later gives 12.
  return static_cast<int>(std::upper_bound(std::begin(kFirstStage), std::end(kFirstStage), stage) - std::begin(kFirstStage));
}

std::string FieldStrata::Sprite(int stratum) { return "art/stratum_" + std::to_string(stratum) + ".svg"; }

std::string FieldStrata::LayerSprite(int stratum, int i) {
  return stratum > 0 ? Sprite(stratum) : "art/earth_" + std::to_string(1 + i % 4) + ".svg";
}

void FieldStrata::SetStage(int stage) {
  int n = StratumOf(stage);
  // stratum_ starts at -1, which StratumOf never returns, so the first call gets past this check
  // even for the surface.
  if (n == stratum_) return;
  stratum_ = n;
  for (engine::Node* s : surface) s->SetActive(n == 0);
  for (size_t i = 0; i < layers.size(); ++i) layers[i]->sprite = LayerSprite(n, static_cast<int>(i));
}

nlohmann::json FieldStrata::StateJson() const {
  return {{"stratum", stratum_}, {"art", stratum_ > 0 ? Sprite(stratum_) : std::string("surface")}};
}
