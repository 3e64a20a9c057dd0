// The driver's "server" command: the stand-in game server's faults and clock.
#include "HeadlessDriver.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace {

// The whole word must be a number: "5s" stops before its end and fails, and an empty word fails
// too. from_chars does accept "inf" and "nan", so isfinite turns those away before the range
// checks below see them.
bool Number(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

bool HeadlessDriver::ServerCommand(const std::vector<std::string>& w) {
  const char* usage = "usage: server [up|down|stall|garbage | slow SECONDS | shift SECONDS | freeze UNIXTIME|off]";
  LocalGameServer* server = host_.server();
  if (!server) return Fail("no local game server (Headless.localServer is off)");
  if (w.size() == 1) {
    out_ << server->StateJson().dump() << std::endl;
    return true;
  }
  // Handled ahead of the numeric forms, because "off" would fail Number and end in the usage text.
  if (w.size() == 3 && w[1] == "freeze" && w[2] == "off") {
    server->Freeze(std::nullopt);
    return true;
  }
  if (w.size() == 2) {
    bool ok = false;
    LocalGameServer::Mode mode = LocalGameServer::ParseMode(w[1], &ok);
    if (!ok) return Fail(usage);
    server->SetMode(mode);
    return true;
  }
  double seconds = 0;
  if (w.size() != 3 || !Number(w[2], seconds)) return Fail(usage);
  if (w[1] == "slow") {
    if (seconds < 0 || seconds > 60) return Fail("server slow: between 0 and 60 seconds");
    server->SetDelay(seconds);
    return true;
  }
  if (w[1] == "freeze") {
    // The upper bound keeps the cast to int64_t in range. The cast drops the fraction, so 12.9
    // freezes at 12.
    if (seconds < 0 || seconds > 1e15) return Fail("server freeze: a time stamp from 0 on");
    server->Freeze(static_cast<int64_t>(seconds));
    return true;
  }
  if (w[1] == "shift") {
    // Both directions are allowed, hence the absolute value. The cast truncates towards zero: -1.5
    // shifts by -1.
    if (std::fabs(seconds) > 1e12) return Fail("server shift: too far");
    server->Shift(static_cast<int64_t>(seconds));
    return true;
  }
  return Fail(usage);
}
