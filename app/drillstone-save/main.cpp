// drillstone-save: dump, pack and check the game's "data.bin".
#include "app/drillstone-save/SaveInspector.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return SaveInspector::Run(args, argc > 0 ? argv[0] : nullptr, std::cout, std::cerr);
}
