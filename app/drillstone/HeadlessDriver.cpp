#include "HeadlessDriver.h"

#include "engine/scene/Node.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool ParseDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace

int HeadlessDriver::Run(std::istream& in) {
  for (std::string line; std::getline(in, line);) {
    ++lineNo_;
    if (!Execute(line)) return 2;
  }
  host_.Stop();
  return 0;
}

bool HeadlessDriver::Fail(const std::string& message) {
  err_ << "drillstone: line " << lineNo_ << ": " << message << std::endl;
  return false;
}

void HeadlessDriver::Frames(int n, double dt) {
  for (int i = 0; i < n && host_.running(); ++i) {
    host_.Step(dt);
    if (host_.app().quitRequested()) host_.Stop();  // the game asked to end (a quit button)
  }
}

bool HeadlessDriver::Point(const std::string& arg, engine::Vec2& out) {
  auto comma = arg.find(',');
  double x = 0, y = 0;
  if (comma != std::string::npos && ParseDouble(arg.substr(0, comma), x) && ParseDouble(arg.substr(comma + 1), y)) {
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  engine::Node* root = host_.app().scene();
  engine::Node* node = root ? root->Find(arg) : nullptr;
  if (!node || node == root) return Fail("no node '" + arg + "' in scene " + host_.app().sceneName());
  if (!node->activeInHierarchy()) return Fail("node '" + arg + "' is hidden");
  out = node->WorldPosition();
  return true;
}

bool HeadlessDriver::Execute(const std::string& line) {
  auto w = Split(line);
  if (w.empty() || w[0][0] == '#') return true;
  const std::string& cmd = w[0];
  auto needRunning = [&] { return host_.running() ? true : Fail("the game is not running (quit); use restart"); };

  if (cmd == "advance") {
    double seconds = 0, fps = 60;
    if (w.size() < 2 || w.size() > 3 || !ParseDouble(w[1], seconds) || seconds < 0 || (w.size() == 3 && (!ParseDouble(w[2], fps) || fps <= 0)))
      return Fail("usage: advance SECONDS [FPS]");
    if (!host_.running() || host_.app().paused()) {
      host_.clock().Advance(seconds);  // in the background or closed: time passes, nothing runs
      return true;
    }
    double dt = 1.0 / fps;
    auto whole = static_cast<long>(std::floor(seconds / dt + 1e-9));
    for (long i = 0; i < whole && host_.running(); ++i) Frames(1, dt);
    double rest = seconds - static_cast<double>(whole) * dt;
    if (rest > 1e-9) Frames(1, rest);
    return true;
  }
  if (cmd == "frames") {
    int n = 0;
    if (w.size() != 2 || !ParseInt(w[1], n) || n < 0) return Fail("usage: frames N");
    if (!needRunning()) return false;
    if (host_.app().paused()) return Fail("the game is paused; resume first");
    Frames(n, kFrame);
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
      host_.app().input.QueuePointerUp(0, from);
      Frames(1, kFrame);
      return true;
    }
    if (w.size() != 3) return Fail("usage: drag FROM TO");
    if (!Point(w[1], from) || !Point(w[2], to)) return false;
    host_.app().input.QueuePointerDown(0, from);
    Frames(1, kFrame);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps && host_.running(); ++i) {
      host_.app().input.QueuePointerMove(0, engine::Lerp(from, to, static_cast<float>(i) / kSteps));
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
  if (cmd == "restart") {
    if (w.size() != 1) return Fail("usage: restart");
    host_.Start();
    return true;
  }
  if (cmd == "screenshot") {
    if (w.size() != 2) return Fail("usage: screenshot FILE.png");
    if (!needRunning()) return false;
    if (!host_.renderer()) return Fail("no renderer for screenshots");
    host_.app().Draw();
    if (!host_.renderer()->SaveScreenshot(w[1])) return Fail("cannot write " + w[1]);
    return true;
  }
  if (cmd == "state") {
    if (w.size() != 1) return Fail("usage: state");
    if (!host_.running()) {
      out_ << R"({"running":false})" << std::endl;
      return true;
    }
    auto s = host_.app().State();
    s["running"] = true;
    out_ << s.dump() << std::endl;
    return true;
  }
  if (cmd == "server") return ServerCommand(w);
  return Fail("unknown command '" + cmd + "'");
}
