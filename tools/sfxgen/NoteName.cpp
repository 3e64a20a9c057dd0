#include "NoteName.h"

#include "DspMath.h"

namespace sfxgen {

std::optional<int> NoteName::Parse(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  // Semitones of the natural notes above C.
  constexpr int kLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = text[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int semitone = kLetter[letter - 'A'];
  std::size_t at = 1;
  if (text[at] == '#') {
    ++semitone;
    ++at;
  } else if (text[at] == 'b') {
    --semitone;
    ++at;
  }
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  const int octave = text[at] - '0';
  // C4 is 9 semitones below A4.
  return (octave - 4) * 12 + semitone - 9;
}

double NoteName::Frequency(int semitonesFromA4) { return 440.0 * SemitoneRatio(semitonesFromA4); }

}  // namespace sfxgen
