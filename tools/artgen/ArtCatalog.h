#pragma once
// Every image the tool writes: its file name, the size the game loads it at and its SVG text.
#include <string>
#include <vector>

namespace artgen {

struct ArtFile {
    std::string name;  // file name inside the art folder, "drill_7.svg"
    int width = 0, height = 0;
    std::string svg;
};

class ArtCatalog {
public:
    // Drills first (level order), then the board, interface and field art.
    static std::vector<ArtFile> All();
    static std::string DrillName(int level);
};

}  // namespace artgen
