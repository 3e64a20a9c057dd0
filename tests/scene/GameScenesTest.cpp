// The loading screen's sky and the game's loading cover are drawn at the shape of their art:
// the window keeps the canvas's shape (it fits it and fills the rest with bars), so a picture
// drawn at its own aspect keeps it at every window shape.
#include "support/ScenarioGame.h"

#include "engine/core/Assets.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/Widgets.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using testing_support::ScenarioGame;

// Width over height of an SVG as it declares them on its root.
double ArtAspect(const std::string& asset) {
  auto text = engine::ReadFile(engine::assets::Path(asset));
  if (!text) {
    ADD_FAILURE() << "cannot read " << asset;
    return 0;
  }
  auto attribute = [&](const char* name) {
    auto at = text->find(std::string(" ") + name + "=\"");
    return at == std::string::npos ? 0.0 : std::atof(text->c_str() + at + std::strlen(name) + 3);
  };
  double w = attribute("width"), h = attribute("height");
  return h > 0 ? w / h : 0;
}

void ExpectArtShape(engine::Node* node) {
  auto* image = dynamic_cast<engine::Image*>(node);
  ASSERT_NE(image, nullptr);
  SCOPED_TRACE(image->Path() + " shows " + image->sprite);
  double drawn = image->size.x / image->size.y;
  EXPECT_NEAR(drawn, ArtAspect(image->sprite), 0.01 * drawn) << "the art is stretched";
}

TEST(GameScenes, TheLoadingSkyIsDrawnAtTheShapeOfItsArt) {
  ScenarioGame g("loading-sky");
  g.Do("frames 2");
  ASSERT_EQ(g.State()["scene"], "Loading");
  ExpectArtShape(g.app().scene()->Find("background"));
  g.UntilStarted();
  ExpectArtShape(g.app().scene()->Find("LoadingImage"));
}

}  // namespace
