// tablegen: checks the table and string sources and writes the game's resources.
//   tablegen --settings assets/settings.json --tables assets/tables --strings assets/strings --out <dir>
// The cipher key comes from the settings (AES.aesKey) and is never printed.
#include "TableChecker.h"
#include "TableGen.h"
#include "engine/core/Settings.h"
#include "persistence/AES.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>

int main(int argc, char** argv) {
  std::map<std::string, std::string> args;
  for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
  for (const char* required : {"--settings", "--tables", "--strings", "--out"}) {
    if (!args.count(required)) {
      std::fprintf(stderr, "usage: tablegen --settings FILE --tables DIR --strings DIR --out DIR\n");
      return 2;
    }
  }
  try {
    engine::Settings::Get().LoadFile(args["--settings"]);
    TableGen::Build(args["--tables"], args["--strings"], args["--out"], AES::aesKey());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tablegen: error: %s\n", e.what());
    return 1;
  }
  return 0;
}
