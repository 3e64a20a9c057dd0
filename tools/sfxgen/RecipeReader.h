#pragma once
// Reads a sound recipe (JSON) into a score. A recipe is either an "effect" (notes at times in
// seconds) or "music" (a chord progression and parts written as step patterns, looped).
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "RecipeFields.h"
#include "Score.h"

namespace sfxgen {

class RecipeReader {
 public:
  // Throws RecipeError naming the field at fault.
  static Score Load(const std::filesystem::path& file);
  static Score Read(const nlohmann::json& recipe);

 private:
  static InstrumentIndex ReadInstruments(const RecipeFields& recipe, Score& score);
  static void ReadEffect(const RecipeFields& recipe, Score& score);
  static EchoSettings ReadEcho(const RecipeFields& recipe, double secondsPerStep, bool withSend);
  static ReverbSettings ReadReverb(const RecipeFields& recipe, bool withSend);
};

}  // namespace sfxgen
