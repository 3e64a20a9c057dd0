#pragma once
// The digging field's art follows the depth of the stage: the surface (sky, grass, topsoil) in
// the first stages, then a new stratum every few stages — another soil colour, more and larger
// stones — and deeper strata later (fossils, crystals, magma), so that a late stage looks
// deeper than an early one. The stratum's soil is what the scrolling column of the background
// shows, so there is one picture of the ground, never two. It is looks only: no rule reads it.
#include "engine/core/Current.h"
#include "engine/scene/Node.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Image;
}

class FieldStrata : public engine::Node, public engine::Current<FieldStrata> {
 public:
  // Strata below the surface, "art/stratum_1.svg" … (tools/artgen draws as many).
  static constexpr int kStrata = 12;

  FieldStrata();
  // The surface pictures, shown in the surface's stages only, and the scrolling soil layers.
  std::vector<engine::Node*> surface;
  std::vector<engine::Image*> layers;

  // 0: the surface; n (1 … kStrata): stratum n. Never less deep for a later stage.
  static int StratumOf(int stage);
  static std::string Sprite(int stratum);
  // Layer i (0 …) of the column: the four seamless earth layers below the surface, a
  // stratum's own soil deeper.
  static std::string LayerSprite(int stratum, int i);
  // Shows the art of the stage's stratum.
  void SetStage(int stage);
  int stratum() const { return stratum_; }
  nlohmann::json StateJson() const;

 private:
  int stratum_ = -1;
};
