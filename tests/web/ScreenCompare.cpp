// web_screen_compare A.png B.png: whether two screenshots lie within the screenshot test's
// tolerance. Prints the measure; exit code 0 within it, 1 beyond it, 2 when a picture cannot be
// read or the sizes differ. The browser test holds the page's picture against the desktop's.
#include "support/ScreenDifference.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: web_screen_compare A.png B.png\n");
    return 2;
  }
  testing_support::Pixels a, b;
  for (int i : {1, 2}) {
    if (!testing_support::LoadPixels(argv[i], i == 1 ? a : b)) {
      std::fprintf(stderr, "web_screen_compare: cannot read %s: %s\n", argv[i], IMG_GetError());
      return 2;
    }
  }
  if (a.w != b.w || a.h != b.h) {
    std::fprintf(stderr, "web_screen_compare: %s is %dx%d, %s is %dx%d\n", argv[1], a.w, a.h, argv[2], b.w, b.h);
    return 2;
  }
  const auto d = testing_support::Compare(a, b);
  std::printf("mean %.3f (at most %.1f), worst tile %.3f at %d,%d (at most %.1f)\n", d.mean, d.kMeanTolerance,
              d.worstTile, d.worstX, d.worstY, d.kTileTolerance);
  return d.Within() ? 0 : 1;
}
