#pragma once
// Renders one PNG showing all the art for review: the drills on board cells with a level
// badge, the digging-field layers stacked as the game stacks them, and everything else.
#include <string>
#include <vector>

#include "tools/artgen/ArtCatalog.h"

namespace artgen {

class ContactSheet {
public:
    // Writes the sheet to path; returns false (with a message on stderr) on failure.
    static bool Render(const std::vector<ArtFile>& art, const std::string& path);
    // A row of the named images, each fitted into size × size, for a close look.
    static bool RenderStrip(const std::vector<ArtFile>& art, const std::vector<std::string>& names, int size,
                            const std::string& path);
};

}  // namespace artgen
