/*
 * Reads a simulator's command line into the caller's SimOptions and gives each policy its printed
 * name. ParseSimOptions walks argv once, and two local helpers fetch and check the value that
 * follows an option, so a field with no option keeps what the caller put there. Rules that tie two
 * options together wait until the loop is over, because options may come in any order. A false
 * result means there is nothing to run, and the options may then be partly filled.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <string_view>

// The names are the ones --policy accepts, not the enumerators, so a printed name can be typed
// back in. The switch has no default, which lets a compiler warn when a new policy is left out;
// "?" covers a value outside the enum.
std::string PolicyName(SimPolicy policy) {
  switch (policy) {
    case SimPolicy::active: return "active";
    case SimPolicy::upgrades: return "active-upgrades";
    case SimPolicy::casual: return "casual";
    case SimPolicy::idle: return "idle";
    case SimPolicy::adverts: return "advert-taker";
  }
  return "?";
}

namespace {

// Takes the stream because asked-for help goes to standard output and help after an unknown option
// to the error stream. The defaults are repeated here as text and must follow any change to the
// options' own.
void Usage(std::ostream& out) {
  out << "usage: drillstone-sim [--policy active|active-upgrades|casual|advert-taker|idle]\n"
         "                      [--hours H | --minutes M | --days D] [--runs N] [--jobs J]\n"
         "                      [--fps F] [--seed N] [--think S] [--advert-seconds S] [--payback S]\n"
         "                      [--idle-play S] [--idle-period S] [--sessions N] [--session-minutes M]\n"
         "                      [--tables DIR] [--assets DIR]\n"
         "                      [--csv FILE] [--plot FILE.svg] [--sample S] [--no-progress] [--verbose]\n"
         "  --policy          who plays: active (default); active-upgrades (active, and buys the\n"
         "                    upgrade steps that pay back within --payback, spends fairystone where\n"
         "                    it pays most and takes the UFO); casual (active-upgrades in --sessions\n"
         "                    sessions of --session-minutes a day, the game closed between);\n"
         "                    advert-taker (active, and every advert offer the gate grants); idle\n"
         "                    (one minute every hour, the game closed in between)\n"
         "  --runs N          plays N seeds from --seed on and prints the median, lowest and\n"
         "                    highest time of each milestone; --jobs J plays J at once, each in a\n"
         "                    process of its own (the files written are the first seed's)\n"
         "  --payback         seconds of play in which an upgrade step must pay back (default 7200)\n"
         "  --sessions        casual: sessions a day (default 3)\n"
         "  --session-minutes casual: minutes a session (default 15)\n"
         "  --hours ...       game time to play, absences included (default 2 hours)\n"
         "  --fps             frames per second of game time (default 10)\n"
         "  --think           seconds of play between two looks at the board (default 1)\n"
         "  --advert-seconds  watch time of one advert, nothing else done meanwhile (default 0:\n"
         "                    without an advert provider no video is shown)\n"
         "  --idle-play       idle: seconds played per visit (default 60)\n"
         "  --idle-period     idle: seconds from one visit to the next (default 3600)\n"
         "  --tables DIR      table sources (drillData.json, ...) read instead of the built tables\n"
         "  --csv, --plot     where to write the samples over time as CSV and as an SVG plot\n"
         "                    (default drillstone-sim.csv, drillstone-sim.svg)\n"
         "  --sample          seconds between two samples (default: the span / 1000, at least 5)\n";
}

// The whole text must be used up: "1e3" gives 1000 but "2h" fails. from_chars also reads "inf" and
// "nan", which the last test refuses. A failed call may already have changed out ("2h" leaves 2 in
// it), so callers pass a temporary.
bool Number(std::string_view text, double& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

bool ParseSimOptions(int argc, char** argv, SimOptions& o, std::ostream& out, std::ostream& err, bool& help) {
  // Cleared at once, so after a false result the caller can tell help from an error whatever the
  // flag held before.
  help = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto text = [&](std::string& value) {
      // Both helpers print their own message, so a caller only has to return false. i is captured
      // by reference: moving it here makes the loop step over the value.
      if (i + 1 >= argc) {
        err << "drillstone-sim: " << a << " needs a value\n";
        return false;
      }
      value = argv[++i];
      return true;
    };
    // A number within [lo, hi], scaled (hours to seconds, say).
    auto number = [&](double& value, double lo, double hi, double scale = 1) {
      std::string s;
      if (!text(s)) return false;
      double v = 0;
      // The range is tested before scaling, so the message speaks in the unit the user typed.
      // "--hours 2" is compared with 0 and 9600, then stored as 2 * 3600 = 7200 seconds. On
      // failure the option keeps its earlier value.
      if (!Number(s, v) || v < lo || v > hi) {
        err << "drillstone-sim: " << a << " needs a number from " << lo << " to " << hi << ", not '" << s << "'\n";
        return false;
      }
      value = v * scale;
      return true;
    };
    std::string s;
    if (a == "--policy") {
      if (!text(s)) return false;
      // The shorter enumerator names "upgrades" and "adverts" are taken as well, though the
      // message for an unknown policy lists only the full ones.
      if (s == "active") {
        o.policy = SimPolicy::active;
      } else if (s == "active-upgrades" || s == "upgrades") {
        o.policy = SimPolicy::upgrades;
      } else if (s == "casual") {
        o.policy = SimPolicy::casual;
      } else if (s == "idle") {
        o.policy = SimPolicy::idle;
      } else if (s == "advert-taker" || s == "adverts") {
        o.policy = SimPolicy::adverts;
      } else {
        err << "drillstone-sim: unknown policy '" << s << "' (active, active-upgrades, casual, advert-taker, idle)\n";
        return false;
      }
    } else if (a == "--hours") {
      // --hours, --minutes and --days set the same field, so the last one given counts. Their
      // limits are the same span: 9600 hours, 576000 minutes and 400 days are each 34560000
      // seconds.
      if (!number(o.seconds, 0, 24 * 400, 3600)) return false;
    } else if (a == "--minutes") {
      if (!number(o.seconds, 0, 60 * 24 * 400, 60)) return false;
    } else if (a == "--days") {
      if (!number(o.seconds, 0, 400, 86400)) return false;
    } else if (a == "--fps") {
      if (!number(o.fps, 1, 1000)) return false;
    } else if (a == "--seed") {
      // The seed passes through a double, which holds whole numbers exactly up to 2^53, about
      // 9e15. The limit of 1e15 stays below that, so no whole seed is rounded to its neighbour.
      double v = 0;
      if (!number(v, 0, 1e15)) return false;
      o.seed = static_cast<uint64_t>(v);
    } else if (a == "--think") {
      if (!number(o.think, 0.1, 3600)) return false;
    } else if (a == "--advert-seconds") {
      if (!number(o.advertSeconds, 0, 3600)) return false;
    } else if (a == "--idle-play") {
      if (!number(o.idlePlay, 1, 86400)) return false;
    } else if (a == "--idle-period") {
      if (!number(o.idlePeriod, 60, 30 * 86400)) return false;
    } else if (a == "--payback") {
      if (!number(o.payback, 1, 400 * 86400.0)) return false;
    } else if (a == "--session-minutes") {
      // Typed in minutes but kept in seconds, as the check after the loop needs: 15 becomes 900.
      if (!number(o.sessionPlay, 1, 24 * 60, 60)) return false;
    } else if (a == "--sessions") {
      double v = 0;
      if (!number(v, 1, 24)) return false;
      // Without this, the cast below would quietly turn 2.5 into 2.
      if (v != std::floor(v)) {
        err << "drillstone-sim: --sessions needs a whole number\n";
        return false;
      }
      o.sessionsPerDay = static_cast<int>(v);
    } else if (a == "--runs" || a == "--jobs") {
      // One branch serves both options, as their limits are equal. The conditional expression
      // below yields the field itself, so the assignment goes to runs or to jobs.
      double v = 0;
      if (!number(v, 1, 1000)) return false;
      if (v != std::floor(v)) {
        err << "drillstone-sim: " << a << " needs a whole number\n";
        return false;
      }
      (a == "--runs" ? o.runs : o.jobs) = static_cast<int>(v);
    } else if (a == "--sample") {
      if (!number(o.sample, 0.1, 86400)) return false;
    } else if (a == "--tables") {
      if (!text(s)) return false;
      o.tables = s;
    } else if (a == "--assets") {
      if (!text(s)) return false;
      o.assets = s;
    } else if (a == "--csv") {
      if (!text(s)) return false;
      o.csv = s;
    } else if (a == "--plot") {
      if (!text(s)) return false;
      o.plot = s;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--help" || a == "-h") {
      Usage(out);
      // The result is false although nothing is wrong, so a caller must look at help before it
      // treats false as an error. Arguments after --help are not read.
      help = true;
      return false;
    } else {
      err << "drillstone-sim: unknown option " << a << "\n";
      Usage(err);
      return false;
    }
  }
  // Tested for this policy alone; with another one the same values pass. 60 seconds of play in a
  // period of 3600 leave 3540 with the game closed, while equal values would leave none.
  if (o.policy == SimPolicy::idle && o.idlePlay >= o.idlePeriod) {
    err << "drillstone-sim: --idle-play must be shorter than --idle-period\n";
    return false;
  }
  // Each session has an equal share of the day: 3 sessions get 28800 seconds each, so 900 of play
  // fit, but 24 get 3600 each, so 60 minutes are refused. 86400.0 keeps the division from being
  // cut to a whole number, as with 7 sessions.
  if (o.policy == SimPolicy::casual && o.sessionPlay >= 86400.0 / o.sessionsPerDay) {
    err << "drillstone-sim: --sessions of --session-minutes do not fit in a day with the game closed between\n";
    return false;
  }
  return true;
}
