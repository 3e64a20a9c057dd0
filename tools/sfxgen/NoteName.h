#pragma once
// Note names as musicians write them: "C4" (middle C), "F#3", "Bb5"; A4 is 440 Hz.
#include <optional>
#include <string_view>

namespace sfxgen {

class NoteName {
 public:
  // Semitones from A4, or nothing when the text is not a note name (octaves 0 to 9).
  static std::optional<int> Parse(std::string_view text);
  static double Frequency(int semitonesFromA4);
};

}  // namespace sfxgen
