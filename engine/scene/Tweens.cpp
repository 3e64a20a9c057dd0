/*
 * Builds the tweens that move, scale, turn, fade and shake nodes. The plain ones give Make a
 * getter, a setter and an end value. ShakePosition and Path instead use a progress tween with two
 * closures: start prepares a table from the node's current position, and apply turns progress into
 * a position from it. Both closures share that table through a shared_ptr. The closures hold raw
 * node pointers, so each tween is registered with its node as owner and must end with it.
 */
#include "engine/scene/Tweens.h"

#include "engine/core/Random.h"
#include "engine/scene/Widgets.h"

#include <cmath>
#include <memory>

namespace engine::tweens {
namespace {

// T settles which Lerp is used, so a further value type needs a Lerp(a, b, t) that accepts it.
template <class T>
Tween Make(Node* owner, std::function<T()> get, std::function<void(const T&)> set, T end, double duration) {
  auto lerp = [](const T& a, const T& b, float t) { return Lerp(a, b, t); };
  auto core = std::make_shared<detail::ValueTween<T>>(std::move(get), std::move(set), end, lerp);
  return Tween::Register(core, owner, duration);
}

}  // namespace

// The world position is converted to the parent's space at each step, so the target stays a canvas
// point even while the parent moves.
Tween Move(Node* n, Vec2 world, double duration) {
  return Make<Vec2>(n, [n] { return n->WorldPosition(); }, [n](const Vec2& v) { n->SetWorldPosition(v); }, world, duration);
}
Tween MoveX(Node* n, float worldX, double duration) {
  // Reads y afresh at each step, so a MoveY can run on the same node at once.
  return Make<float>(n, [n] { return n->WorldPosition().x; }, [n](const float& x) { n->SetWorldPosition({x, n->WorldPosition().y}); }, worldX,
                     duration);
}
Tween MoveY(Node* n, float worldY, double duration) {
  return Make<float>(n, [n] { return n->WorldPosition().y; }, [n](const float& y) { n->SetWorldPosition({n->WorldPosition().x, y}); }, worldY,
                     duration);
}
Tween LocalMove(Node* n, Vec2 local, double duration) {
  return Make<Vec2>(n, [n] { return n->localPosition; }, [n](const Vec2& v) { n->localPosition = v; }, local, duration);
}
Tween LocalMoveX(Node* n, float x, double duration) {
  return Make<float>(n, [n] { return n->localPosition.x; }, [n](const float& v) { n->localPosition.x = v; }, x, duration);
}
Tween LocalMoveY(Node* n, float y, double duration) {
  return Make<float>(n, [n] { return n->localPosition.y; }, [n](const float& v) { n->localPosition.y = v; }, y, duration);
}
Tween Scale(Node* n, Vec2 scale, double duration) {
  return Make<Vec2>(n, [n] { return n->localScale; }, [n](const Vec2& v) { n->localScale = v; }, scale, duration);
}
Tween Scale(Node* n, float uniform, double duration) { return Scale(n, Vec2{uniform, uniform}, duration); }
// Blends the plain numbers and doesn't look for the shorter way round: from 350 to 10 it turns
// back through 180.
Tween Rotate(Node* n, float degrees, double duration) {
  return Make<float>(n, [n] { return n->localRotation; }, [n](const float& v) { n->localRotation = v; }, degrees, duration);
}
// Node alpha multiplies down the subtree, so children fade too; the Fade overloads below change
// just the colour of one image or text.
Tween FadeGroup(Node* n, float alpha, double duration) {
  return Make<float>(n, [n] { return n->alpha; }, [n](const float& v) { n->alpha = v; }, alpha, duration);
}
Tween Fade(Image* image, float alpha, double duration) {
  return Make<float>(image, [image] { return image->color.a; }, [image](const float& v) { image->color.a = v; }, alpha, duration);
}
Tween Fade(Text* text, float alpha, double duration) {
  return Make<float>(text, [text] { return text->color.a; }, [text](const float& v) { text->color.a = v; }, alpha, duration);
}
Tween Colour(Image* image, Color colour, double duration) {
  return Make<Color>(image, [image] { return image->color; }, [image](const Color& c) { image->color = c; }, colour, duration);
}

Tween ShakePosition(Node* n, double duration, Vec2 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  struct State {
    Vec2 origin;
    std::vector<Vec2> offsets;  // the last one is zero: the shake ends where it began
  };
  auto st = std::make_shared<State>();
  // Vibrato counts swings per unit of duration: 10 over 0.5 gives 5. At least two are needed, as
  // the last is the return to zero.
  int shakes = std::max(2, static_cast<int>(vibrato * duration));
  auto start = [n, st, shakes, strength, randomness, fadeOut] {
    st->origin = n->localPosition;
    st->offsets.clear();
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < shakes; ++i) {
      if (i == shakes - 1) {
        st->offsets.push_back({0, 0});
        break;
      }
      // With 5 shakes the strengths are 1, 0.8, 0.6 and 0.4, then the closing zero.
      float f = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(shakes) : 1.f;
      float r = angle * 3.14159265f / 180.f;
      st->offsets.push_back({std::cos(r) * strength.x * f, std::sin(r) * strength.y * f});
      // With randomness 0 the node swings back and forth along one line.
      angle += 180.f + Random::Range(-randomness, randomness);  // swing back with some spread
    }
  };
  auto apply = [n, st, snapping](float p) {
    if (st->offsets.empty()) return;
    // Each offset gets an equal share of the progress: with 5 of them, p = 0.5 gives 2.5, halfway
    // from offsets[1] to offsets[2]. At p = 1 the index would run past the end, hence the min.
    float pos = p * static_cast<float>(st->offsets.size());
    int i = std::min(static_cast<int>(pos), static_cast<int>(st->offsets.size()) - 1);
    Vec2 from = i == 0 ? Vec2{} : st->offsets[i - 1];
    Vec2 off = Lerp(from, st->offsets[i], pos - static_cast<float>(i));
    if (p >= 1.f) off = {};
    // Rounds the offset and not the position, so a fractional origin is kept.
    if (snapping) off = {std::round(off.x), std::round(off.y)};
    n->localPosition = st->origin + off;
  };
  auto core = std::make_shared<detail::ProgressTween>(start, apply);
  core->ease = Ease::Linear;
  return Tween::Register(core, n, duration);
}

Tween Path(Node* n, std::vector<Vec2> points, double duration, PathType type) {
  struct State {
    std::vector<Vec2> pts;
    std::vector<float> cumulative;
  };
  auto st = std::make_shared<State>();
  auto start = [n, st, points = std::move(points)] {
    st->pts.clear();
    // The path begins wherever the node stands when start runs, so the caller's points leave that
    // position out.
    st->pts.push_back(n->WorldPosition());
    st->pts.insert(st->pts.end(), points.begin(), points.end());
    st->cumulative.assign(1, 0.f);
    // Holds the length of the path up to each point: (0, 0), (30, 0), (30, 40) give 0, 30, 70.
    for (size_t i = 1; i < st->pts.size(); ++i) st->cumulative.push_back(st->cumulative.back() + (st->pts[i] - st->pts[i - 1]).Length());
  };
  auto apply = [n, st, type](float p) {
    const auto& pts = st->pts;
    if (pts.size() < 2) return;
    float total = st->cumulative.back();
    // Goes by distance rather than by point count, so long and short segments pass at the same
    // speed. With lengths 0, 30, 70, p = 0.5 gives d = 35, which is segment 2 at t = 0.125.
    float d = p * total;
    size_t i = 1;
    while (i + 1 < pts.size() && st->cumulative[i] < d) ++i;
    float segLen = st->cumulative[i] - st->cumulative[i - 1];
    // Two equal points in a row make a segment of length zero; it counts as finished instead of
    // dividing by zero.
    float t = segLen > 0 ? (d - st->cumulative[i - 1]) / segLen : 1.f;
    t = std::clamp(t, 0.f, 1.f);
    // Ends exactly on the last point, free of rounding errors.
    if (p >= 1.f) {
      n->SetWorldPosition(pts.back());
      return;
    }
    if (type == PathType::Linear) {
      n->SetWorldPosition(Lerp(pts[i - 1], pts[i], t));
      return;
    }
    // The curve needs a neighbour on either side of the segment; at the ends of the path the end
    // point stands in for the missing one.
    Vec2 p0 = i >= 2 ? pts[i - 2] : pts[i - 1];
    Vec2 p1 = pts[i - 1], p2 = pts[i];
    Vec2 p3 = i + 1 < pts.size() ? pts[i + 1] : pts[i];
    float t2 = t * t, t3 = t2 * t;
    // A Catmull-Rom spline: t = 0 gives p1 and t = 1 gives p2, so the curve passes through the
    // given points. Distances are measured along the straight lines between them, so speed on a
    // bend is only roughly even.
    Vec2 v = (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 + (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) * 0.5f;
    n->SetWorldPosition(v);
  };
  auto core = std::make_shared<detail::ProgressTween>(start, apply);
  core->ease = Ease::Linear;
  return Tween::Register(core, n, duration);
}

}  // namespace engine::tweens
