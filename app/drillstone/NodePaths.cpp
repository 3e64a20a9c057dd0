/*
 * Searches the scene tree for the buttons a tap would reach and for the paths closest to a
 * mistyped one. Both searches use the same depth-first walk and leave the question of what is
 * hidden to the caller's callback.
 */
#include "NodePaths.h"

#include "engine/scene/Widgets.h"
#include "ui/TouchableObject.h"

#include <algorithm>
#include <tuple>

namespace node_paths {
namespace {

// Visits parents before their children; the root itself is not visited.
void Walk(const engine::Node& n, const std::function<void(const engine::Node&)>& visit) {
  for (const auto& child : n.children()) {
    visit(*child);
    Walk(*child, visit);
  }
}

bool Tappable(const engine::Node& n) {
  if (dynamic_cast<const engine::Button*>(&n)) return true;
  const auto* touch = dynamic_cast<const TouchableObject*>(&n);
  return touch && touch->touchEvent;
}

// Edit distance in a single row: diagonal saves the previous row's value at j - 1 before it is
// overwritten. "clse" against "close" gives 1.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// The last `segments` names of a path ("box/close" of "shopPanel/box/close" for two).
std::string_view Tail(std::string_view path, size_t segments) {
  size_t at = path.size();
  for (size_t s = 0; s < segments; ++s) {
    // Starts just before the slash found last, so that it is not found again. For two segments of
    // "shopPanel/box/close" it finds 13, then 9, and the tail starts at 10. A path with fewer
    // names is returned whole.
    const size_t slash = path.rfind('/', at == 0 ? 0 : at - 1);
    if (slash == std::string_view::npos || at == 0) return path;
    at = slash;
  }
  return path.substr(at + 1);
}

}  // namespace

std::vector<std::string> VisibleButtons(const engine::Node& root, engine::Vec2 canvas, const Unseen& unseen, const Hit& hit) {
  const engine::Rect area{0, 0, canvas.x, canvas.y};
  std::vector<std::string> out;
  Walk(root, [&](const engine::Node& n) {
    if (!Tappable(n) || !n.activeInHierarchy() || !unseen(n).empty() || !area.Contains(n.WorldPosition())) return;
    const engine::Node* top = hit(n.WorldPosition());
    // The hit may be a child drawn on the button, such as its label, so descendants count too.
    if (top && (top == &n || top->IsDescendantOf(&n))) out.push_back(n.Path());
  });
  return out;
}

std::vector<std::string> Nearest(const engine::Node& root, std::string_view wanted, const Unseen& unseen, size_t count) {
  // Typing "box/clse" compares two names, so the parents above them do not add to the first score.
  const size_t segments = static_cast<size_t>(std::count(wanted.begin(), wanted.end(), '/')) + 1;
  // The last names against what was typed first, then whether a player sees it, then the
  // whole path against it.
  using Score = std::tuple<size_t, bool, size_t, std::string>;
  std::vector<Score> scored;
  Walk(root, [&](const engine::Node& n) {
    if (n.name().empty()) return;
    std::string path = n.Path();
    const size_t tail = Distance(wanted, Tail(path, segments));
    const size_t whole = Distance(wanted, path);
    // False sorts before true, so shown nodes come first among equal tails; the path itself
    // settles the remaining ties.
    scored.emplace_back(tail, !unseen(n).empty(), whole, std::move(path));
  });
  const size_t n = std::min(count, scored.size());
  std::partial_sort(scored.begin(), scored.begin() + static_cast<std::ptrdiff_t>(n), scored.end());
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) out.push_back(std::get<3>(scored[i]));
  return out;
}

}  // namespace node_paths
