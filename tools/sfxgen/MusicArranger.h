#pragma once
// Turns a music recipe's chord progression and parts into notes. Time runs in steps (16 to a
// bar of 4/4 by default); each part writes one bar per pattern text, repeated over its bars:
//   "."  rest            "-"  hold the note before
//   chord:  "x" the chord, in one voice   bass: "x" root, "o" octave up, "f" fifth up
//   arp:    "0".."9" chord tones upward   hit:  "x" normal, "X" accent, "g" ghost
// and a melody writes notes with lengths in steps: "C5:4 E5:2 r:2 ...", r for a rest.
#include "RecipeFields.h"
#include "Score.h"

namespace sfxgen {

class MusicArranger {
 public:
  // Sets the score's length to the whole bars and adds every part's notes; returns the
  // length of one step in seconds.
  static double Arrange(const RecipeFields& recipe, const InstrumentIndex& instruments,
                        Score& score);
};

}  // namespace sfxgen
