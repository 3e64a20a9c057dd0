// sfxgen: renders the game's sound effects and music from their recipes.
//   sfxgen [--stats] OUT_DIR RECIPE.json...
// Each recipe NAME.json becomes OUT_DIR/NAME.wav. The output depends on nothing but the recipe
// (fixed seeds, no clock, our own sine and exp), so every build makes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "RecipeReader.h"
#include "ScoreRenderer.h"
#include "WavFile.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool stats = false;
  if (!args.empty() && args.front() == "--stats") {
    stats = true;
    args.erase(args.begin());
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: sfxgen [--stats] OUT_DIR RECIPE.json...\n");
    return 2;
  }
  const std::filesystem::path outDir = args.front();
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", outDir.c_str(), error.message().c_str());
    return 1;
  }
  int failures = 0;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::filesystem::path recipe = args[i];
    try {
      const sfxgen::Score score = sfxgen::RecipeReader::Load(recipe);
      const sfxgen::Rendered sound = sfxgen::ScoreRenderer::Render(score);
      const std::filesystem::path target = outDir / recipe.stem().concat(".wav");
      if (!sfxgen::WavFile::Write(target, sound.channels, sound.samples)) {
        std::fprintf(stderr, "sfxgen: cannot write %s\n", target.c_str());
        ++failures;
        continue;
      }
      if (stats) {
        std::printf("%-16s %d ch %8.3f s  peak %6.2f dBFS  rms %6.2f dBFS\n",
                    target.filename().c_str(), sound.channels,
                    static_cast<double>(score.frames) / 44100.0, sound.peakDb, sound.rmsDb);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "sfxgen: %s: %s\n", recipe.c_str(), e.what());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
