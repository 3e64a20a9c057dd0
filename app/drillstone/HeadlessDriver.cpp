/*
 * Plays a text script of commands against the game, one per line, and turns the outcome into an
 * exit code. Run reads the lines and Execute carries each out: it checks the arguments, then works
 * the host's clock, input queue, frames or renderer. Taps and drags find their places through
 * Point, which takes a coordinate or a node path and refuses what lies off the canvas or out of
 * sight. Frames steps the running game and ends it when the game asks to quit. Answers go to out_
 * as single JSON lines, command errors to err_ with the line number.
 */
#include "HeadlessDriver.h"
#include "NodePaths.h"

#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

// Splits on any whitespace, so a carriage return left by a script with Windows line ends vanishes
// here, and a blank line gives no words.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a finite number: "12px", an empty string and "inf" all fail. Point relies
// on this to tell a coordinate pair from a node path.
bool ParseDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

// Any number, NaN and the infinities included, so that a bound can be told apart from a typo.
bool ParseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  if (p != end) return false;
  // from_chars leaves `out` untouched for a number like 1e999, so the caller's default would slip
  // through as if it had been typed. NaN fails the range checks instead.
  if (ec == std::errc::result_out_of_range) out = std::numeric_limits<double>::quiet_NaN();  // beyond any bound
  return ec == std::errc() || ec == std::errc::result_out_of_range;
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

// Returns 0 when every command succeeded, 2 when one failed and 1 when the input could not be
// read. With keepGoing the later lines still run, but the result stays 2. A return before the end
// of the input leaves the game as it is, without Stop.
int HeadlessDriver::Run(std::istream& in) {
  bool failed = false;
  for (std::string line; std::getline(in, line);) {
    ++lineNo_;
    if (Execute(line)) continue;
    if (!keepGoing) return 2;
    failed = true;
  }
  if (in.bad()) {
    err_ << "drillstone: cannot read the commands after line " << lineNo_ << std::endl;
    return 1;
  }
  host_.Stop();
  return failed ? 2 : 0;
}

int HeadlessDriver::RunFile(const std::filesystem::path& script) {
  // The error code keeps is_directory from throwing; a missing path counts as no folder and is
  // reported by the failed open below.
  std::error_code ec;
  // An ifstream opens a folder without complaint and then reads nothing: a run that "passes".
  if (std::filesystem::is_directory(script, ec)) {
    err_ << "drillstone: cannot read script " << script.string() << ": it is a folder" << std::endl;
    return 1;
  }
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    err_ << "drillstone: cannot read script " << script.string() << ": " << std::generic_category().message(errno) << std::endl;
    return 1;
  }
  return Run(in);
}

// Returns false so that a command can report and fail in one `return Fail(...)`.
bool HeadlessDriver::Fail(const std::string& message) {
  err_ << "drillstone: line " << lineNo_ << ": " << message << std::endl;
  return false;
}

// Plays up to n frames and stops early once the game is no longer running, so callers that go on
// afterwards check running() themselves or call Frames again, which then does nothing.
void HeadlessDriver::Frames(long n, double dt) {
  for (long i = 0; i < n && host_.running(); ++i) {
    host_.Step(dt);
    if (host_.app().quitRequested()) host_.Stop();  // the game asked to end (a quit button)
  }
}

// Why a player could not touch the node, or empty when they could: it is drawn only while it
// and every node above it is active and none of them is scaled to nothing (a closed panel), and
// a scroll list shows its children only inside its own rectangle.
std::string HeadlessDriver::Unseen(const engine::Node& node) {
  // The loop ends before the node without a parent, so the scene root's own active flag and scale
  // are not looked at.
  for (const engine::Node* n = &node; n && n->parent(); n = n->parent()) {
    const bool self = n == &node;
    if (!n->activeSelf()) return self ? "is hidden" : "is hidden: '" + n->Path() + "' above it is hidden";
    if (n->localScale.x == 0 || n->localScale.y == 0)
      return self ? "is scaled to nothing" : "is not shown: '" + n->Path() + "' above it is scaled to nothing (a closed panel)";
  }
  // Only the node's position is tested, the same point a tap would use: a row half scrolled out
  // still counts as seen while that point is inside. The search starts at the parent because a
  // node's clipping applies to its children.
  const engine::Vec2 at = node.WorldPosition();
  for (const engine::Node* n = node.parent(); n; n = n->parent()) {
    if (n->clipChildren && !n->WorldRect().Contains(at)) return "is out of view (outside '" + n->Path() + "', which clips it)";
  }
  return {};
}

// Turns "X,Y" or a node path into a canvas point; on failure the error is already reported and the
// caller just returns false. A word with a comma that is not two numbers is looked up as a path.
bool HeadlessDriver::Point(const std::string& arg, engine::Vec2& out) {
  const engine::Vec2 canvas = host_.canvas();
  const engine::Rect area{0, 0, canvas.x, canvas.y};
  auto comma = arg.find(',');
  double x = 0, y = 0;
  if (comma != std::string::npos && ParseDouble(arg.substr(0, comma), x) && ParseDouble(arg.substr(comma + 1), y)) {
    out = {static_cast<float>(x), static_cast<float>(y)};
    if (!area.Contains(out)) return Fail(fmt::format("point {0} is outside the {1}x{2} canvas", arg, canvas.x, canvas.y));
    return true;
  }
  engine::Node* root = host_.app().scene();
  engine::Node* node = root ? root->Find(arg) : nullptr;
  if (!node || node == root) {
    std::string message = "no node '" + arg + "' in scene " + host_.app().sceneName();
    if (root) {
      std::vector<std::string> near = node_paths::Nearest(*root, arg, Unseen);
      for (size_t i = 0; i < near.size(); ++i) message += (i == 0 ? "; nearest: " : ", ") + near[i];
    }
    return Fail(message);
  }
  if (std::string why = Unseen(*node); !why.empty()) return Fail("node '" + arg + "' " + why);
  out = node->WorldPosition();
  if (!area.Contains(out))
    return Fail(fmt::format("node '{0}' is outside the {1}x{2} canvas (its centre is at {3},{4})", arg, canvas.x, canvas.y, out.x, out.y));
  return true;
}

bool HeadlessDriver::Execute(const std::string& line) {
  auto w = Split(line);
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& cmd = w[0];
  auto needRunning = [&] { return host_.running() ? true : Fail("the game is not running (quit); use restart"); };

  if (cmd == "advance") {
    double seconds = 0, fps = 60;
    if (w.size() < 2 || w.size() > 3 || !ParseNumber(w[1], seconds) || (w.size() == 3 && !ParseNumber(w[2], fps)))
      return Fail("usage: advance SECONDS [FPS]");
    // Written as a negated range so that NaN, which fails every comparison, is refused too;
    // `seconds < 0 || seconds > kMaxSeconds` would let it through.
    if (!(seconds >= 0 && seconds <= kMaxSeconds))
      return Fail(fmt::format("advance: SECONDS must be from 0 to {0} (a game year), not {1}", kMaxSeconds, w[1]));
    if (!(fps > 0 && fps <= kMaxFps)) return Fail(fmt::format("advance: FPS must be above 0 and at most {0}, not {1}", kMaxFps, fps));
    if (!host_.running() || host_.app().paused()) {
      host_.clock().Advance(seconds);  // in the background or closed: time passes, nothing runs
      return true;
    }
    if (seconds > kMaxPlayedSeconds)
      return Fail(fmt::format("advance: while the game runs one command plays at most {0} s (ten minutes), not {1}; split it, "
                              "or pause or quit to let more time pass",
                              kMaxPlayedSeconds, w[1]));
    // The time limit alone does not bound the work: 600 s at 120 frames a second would be 72000
    // frames, twice the 36000 that ten minutes at 60 take.
    if (seconds * fps > static_cast<double>(kMaxFrames))
      return Fail(fmt::format("advance: {0} s at {1} frames a second is more than {2} frames (ten minutes at 60); lower FPS", w[1], fps,
                              kMaxFrames));
    double dt = 1.0 / fps;
    // The small addition keeps a quotient such as 59.9999999999 from losing a frame to rounding.
    // For 0.11 s at 60 frames a second the quotient is 6.6, so six whole frames run and a last one
    // of about 0.01 s makes up the rest.
    auto whole = static_cast<long>(std::floor(seconds / dt + 1e-9));
    for (long i = 0; i < whole && host_.running(); ++i) Frames(1, dt);
    double rest = seconds - static_cast<double>(whole) * dt;
    if (rest > 1e-9) Frames(1, rest);
    return true;
  }
  if (cmd == "frames") {
    double n = 0;
    if (w.size() != 2 || !ParseNumber(w[1], n)) return Fail("usage: frames N");
    if (!(n >= 0 && n <= static_cast<double>(kMaxFrames)))
      return Fail(fmt::format("frames: N must be from 0 to {0} (ten minutes at 60 frames a second), not {1}", kMaxFrames, w[1]));
    // Checked after the range, which has already ruled out NaN and the infinities, so the cast to
    // long below is exact.
    if (n != std::floor(n)) return Fail("frames: N must be a whole number, not " + w[1]);
    if (!needRunning()) return false;
    if (host_.app().paused()) return Fail("the game is paused; resume first");
    Frames(static_cast<long>(n), kFrame);
    return true;
  }
  if (cmd == "tap" || cmd == "drag") {
    if (!needRunning()) return false;
    if (host_.app().paused()) return Fail("the game is paused; resume first");
    engine::Vec2 from, to;
    if (cmd == "tap") {
      if (w.size() != 2) return Fail("usage: tap NODE|X,Y");
      if (!Point(w[1], from)) return false;
      host_.app().input.QueuePointerDown(0, from);
      Frames(1, kFrame);
      // The release uses the point found before the press, so it lands on the same spot even if
      // the node moved during the frame between.
      host_.app().input.QueuePointerUp(0, from);
      Frames(1, kFrame);
      return true;
    }
    if (w.size() != 3 && w.size() != 4) return Fail("usage: drag FROM TO [MOVES]");
    // Both ends are resolved before the press, so a bad target fails without leaving a pointer
    // held down.
    if (!Point(w[1], from) || !Point(w[2], to)) return false;
    // A hand moves over a dozen frames; a scripted player may flick in fewer.
    double moves = 12;
    if (w.size() == 4 && (!ParseNumber(w[3], moves) || moves != std::floor(moves) || moves < 1 || moves > 120))
      return Fail("drag: MOVES must be a whole number from 1 to 120, not " + w[3]);
    host_.app().input.QueuePointerDown(0, from);
    Frames(1, kFrame);
    const int steps = static_cast<int>(moves);
    // Counting from 1 to steps makes the last move land exactly on `to`: with 4 moves from x 0 to
    // 100 the pointer visits 25, 50, 75 and 100, one frame each.
    for (int i = 1; i <= steps && host_.running(); ++i) {
      host_.app().input.QueuePointerMove(0, engine::Lerp(from, to, static_cast<float>(i) / steps));
      Frames(1, kFrame);
    }
    if (!host_.running()) return true;
    host_.app().input.QueuePointerUp(0, to);
    Frames(1, kFrame);
    return true;
  }
  if (cmd == "key") {
    if (w.size() != 2 || w[1] != "back") return Fail("usage: key back");
    if (!needRunning()) return false;
    host_.app().input.QueueKeyDown(engine::Key::Back);
    Frames(1, kFrame);
    return true;
  }
  if (cmd == "pause" || cmd == "resume") {
    if (w.size() != 1) return Fail("usage: " + cmd);
    if (!needRunning()) return false;
    if (cmd == "pause") {
      host_.app().Pause();
    } else {
      host_.app().Resume();
    }
    return true;
  }
  if (cmd == "quit") {
    if (w.size() != 1) return Fail("usage: quit");
    if (!needRunning()) return false;
    host_.Stop();
    return true;
  }
  if (cmd == "kill") {
    if (w.size() != 1) return Fail("usage: kill");
    if (!needRunning()) return false;
    host_.Kill();
    return true;
  }
  if (cmd == "restart") {
    // No check for a running game, since this is the way back after quit or kill.
    if (w.size() != 1) return Fail("usage: restart");
    host_.Start();
    return true;
  }
  if (cmd == "draw") {
    if (w.size() != 1) return Fail("usage: draw");
    if (!needRunning()) return false;
    if (!host_.renderer()) return Fail("no renderer to draw with");
    host_.app().Draw();
    return true;
  }
  if (cmd == "screenshot") {
    if (w.size() != 2) return Fail("usage: screenshot FILE.png");
    if (!needRunning()) return false;
    if (!host_.renderer()) return Fail("no renderer for screenshots");
    // Draws first, so the picture shows the current state without a draw command before it.
    host_.app().Draw();
    if (!host_.renderer()->SaveScreenshot(w[1])) return Fail("cannot write " + w[1]);
    return true;
  }
  if (cmd == "clipboard") {
    auto& platform = engine::Platform::Get();
    if (w.size() >= 2 && w[1] == "set") {
      // The text exactly as written after "set " (a save code has no spaces, a test may).
      auto at = line.find("set");
      // Taken from the raw line because Split would collapse the spaces. The word "clipboard"
      // holds no "set", so the first match is the subcommand itself.
      std::string text = line.substr(at + 3);
      // Drops just the one separator: two spaces after "set" leave a text that begins with a
      // space. A bare "clipboard set" gives an empty text.
      if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.erase(0, 1);
      while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
      platform.SetClipboardText(std::move(text));
      return true;
    }
    if (w.size() == 2 && w[1] == "print") {
      // The replace handler matters because clipboard text may hold invalid UTF-8, on which dump
      // would otherwise throw.
      out_ << nlohmann::json{{"clipboard", platform.ClipboardText()}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
      return true;
    }
    return Fail("usage: clipboard set [TEXT] | clipboard print");
  }
  if (cmd == "state") {
    if (w.size() != 1) return Fail("usage: state");
    // A closed game is an answer here, not an error, so a script can ask at any time whether the
    // game has ended.
    if (!host_.running()) {
      out_ << R"({"running":false})" << std::endl;
      return true;
    }
    auto s = host_.app().State();
    s["running"] = true;
    // What a player could tap now, by the paths `tap` takes.
    if (const engine::Node* root = host_.app().scene()) {
      // Hands the app's own raycast to the button search, so it can ask which node a touch at a
      // point would hit.
      auto hit = [this](engine::Vec2 p) -> const engine::Node* { return host_.app().Raycast(p); };
      s["buttons"] = node_paths::VisibleButtons(*root, host_.canvas(), Unseen, hit);
    }
    out_ << s.dump() << std::endl;
    return true;
  }
  if (cmd == "server") return ServerCommand(w);
  return Fail("unknown command '" + cmd + "'");
}
