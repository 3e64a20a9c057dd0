#include "engine/scene/Tweens.h"

#include "engine/core/Random.h"
#include "engine/scene/Widgets.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::tweens {
namespace {

// A value of the node itself (or of its image or text): written in place, nothing to call.
template <class T>
Tween Field(Node* owner, T* field, T end, double duration) {
  return Tween::Register(std::make_shared<detail::FieldTween<T>>(field, end), owner, duration);
}

// The world position, or one of its coordinates, worked out from the parent's transform at
// every step (the parent may move meanwhile).
enum class Axes { Both, X, Y };
template <Axes A>
class WorldMove final : public detail::TweenCore {
 public:
  WorldMove(Node* n, Vec2 end) : n_(n), end_(end) {}

 protected:
  void OnStart() override { from_ = n_->WorldPosition(); }
  void ApplyLocal(double localTime, bool) override {
    float p = duration > 0 ? static_cast<float>(localTime / duration) : 1.f;
    float e = Evaluate(ease, p);
    if constexpr (A == Axes::Both) {
      n_->SetWorldPosition(Lerp(from_, end_, e));
    } else if constexpr (A == Axes::X) {
      float x = Lerp(from_.x, end_.x, e);
      n_->SetWorldPosition({x, n_->WorldPosition().y});
    } else {
      float y = Lerp(from_.y, end_.y, e);
      n_->SetWorldPosition({n_->WorldPosition().x, y});
    }
  }

 private:
  Node* n_;
  Vec2 end_;
  Vec2 from_{};
};

}  // namespace

Tween Move(Node* n, Vec2 world, double duration) { return Tween::Register(std::make_shared<WorldMove<Axes::Both>>(n, world), n, duration); }
Tween MoveX(Node* n, float worldX, double duration) {
  return Tween::Register(std::make_shared<WorldMove<Axes::X>>(n, Vec2{worldX, 0}), n, duration);
}
Tween MoveY(Node* n, float worldY, double duration) {
  return Tween::Register(std::make_shared<WorldMove<Axes::Y>>(n, Vec2{0, worldY}), n, duration);
}
Tween LocalMove(Node* n, Vec2 local, double duration) { return Field(n, &n->localPosition, local, duration); }
Tween LocalMoveX(Node* n, float x, double duration) { return Field(n, &n->localPosition.x, x, duration); }
Tween LocalMoveY(Node* n, float y, double duration) { return Field(n, &n->localPosition.y, y, duration); }
Tween Scale(Node* n, Vec2 scale, double duration) { return Field(n, &n->localScale, scale, duration); }
Tween Scale(Node* n, float uniform, double duration) { return Scale(n, Vec2{uniform, uniform}, duration); }
Tween Rotate(Node* n, float degrees, double duration) { return Field(n, &n->localRotation, degrees, duration); }
Tween FadeGroup(Node* n, float alpha, double duration) { return Field(n, &n->alpha, alpha, duration); }
Tween Fade(Image* image, float alpha, double duration) { return Field<float>(image, &image->color.a, alpha, duration); }
Tween Fade(Text* text, float alpha, double duration) { return Field<float>(text, &text->color.a, alpha, duration); }
Tween Colour(Image* image, Color colour, double duration) { return Field(image, &image->color, colour, duration); }

namespace {

// Swings the local position through offsets drawn at the start, each shake from the last
// offset to the next, and ends on the origin. Every direction is drawn at the start (the draws
// keep their place among the game's other draws); an offset is worked out from its direction
// the first time a step reaches it, so that a coarse frame rate pays only for those it shows.
class Shake final : public detail::TweenCore {
 public:
  Shake(Node* n, int shakes, Vec2 strength, float randomness, bool snapping, bool fadeOut)
      : n_(n), shakes_(shakes), strength_(strength), randomness_(randomness), snapping_(snapping), fadeOut_(fadeOut) {
    angles_.resize(static_cast<size_t>(shakes));
    offsets_.resize(static_cast<size_t>(shakes));
    known_.resize(static_cast<size_t>(shakes));
  }

 protected:
  void OnStart() override {
    origin_ = n_->localPosition;
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < shakes_ - 1; ++i) {
      angles_[static_cast<size_t>(i)] = angle;
      angle += 180.f + Random::Range(-randomness_, randomness_);  // swing back with some spread
    }
    std::fill(known_.begin(), known_.end(), 0);
    offsets_.back() = {0, 0};  // the shake ends where it began
    known_.back() = 1;
  }
  void ApplyLocal(double localTime, bool) override {
    // Linear: the shakes keep an even pace.
    float p = duration > 0 ? static_cast<float>(localTime / duration) : 1.f;
    p = Evaluate(ease, p);
    float pos = p * static_cast<float>(shakes_);
    int i = std::min(static_cast<int>(pos), shakes_ - 1);
    Vec2 from = i == 0 ? Vec2{} : Offset(i - 1);
    Vec2 off = Lerp(from, Offset(i), pos - static_cast<float>(i));
    if (p >= 1.f) off = {};
    if (snapping_) off = {std::round(off.x), std::round(off.y)};
    n_->localPosition = origin_ + off;
  }

 private:
  Vec2 Offset(int i) {
    const auto k = static_cast<size_t>(i);
    if (!known_[k]) {
      float f = fadeOut_ ? 1.f - static_cast<float>(i) / static_cast<float>(shakes_) : 1.f;
      float r = angles_[k] * 3.14159265f / 180.f;
      offsets_[k] = {std::cos(r) * strength_.x * f, std::sin(r) * strength_.y * f};
      known_[k] = 1;
    }
    return offsets_[k];
  }

  Node* n_;
  int shakes_;  // at least two
  Vec2 strength_;
  float randomness_;
  bool snapping_, fadeOut_;
  Vec2 origin_;
  std::vector<float> angles_;
  std::vector<Vec2> offsets_;
  std::vector<unsigned char> known_;
};

}  // namespace

Tween ShakePosition(Node* n, double duration, Vec2 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  int shakes = std::max(2, static_cast<int>(vibrato * duration));
  auto core = std::make_shared<Shake>(n, shakes, strength, randomness, snapping, fadeOut);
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
