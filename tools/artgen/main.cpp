// artgen: writes the game's SVG art into a folder, or renders a contact sheet of it.
//   artgen --out DIR          write every image into DIR
//   artgen --sheet FILE.png   render the contact sheet
//   artgen --strip FILE.png SIZE NAME...   render the named images in a row, for a close look
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/artgen/ArtCatalog.h"
#include "tools/artgen/ContactSheet.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: artgen --out DIR | --sheet FILE.png | --strip FILE.png SIZE NAME...\n");
    return 2;
}

// Leaves an unchanged file alone so its time stamp does not trigger needless rebuilds.
bool WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == text) return true;
    }
    in.close();
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--strip") {
        int size = std::atoi(argv[3]);
        if (size < 16 || size > 1024) return Usage();
        std::vector<std::string> names(argv + 4, argv + argc);
        return artgen::ContactSheet::RenderStrip(artgen::ArtCatalog::All(), names, size, argv[2]) ? 0 : 1;
    }
    if (argc != 3) return Usage();
    std::string mode = argv[1];
    auto art = artgen::ArtCatalog::All();
    if (mode == "--out") {
        std::filesystem::path dir = argv[2];
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "artgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
            return 1;
        }
        for (const auto& a : art) {
            if (!WriteIfChanged(dir / a.name, a.svg)) {
                std::fprintf(stderr, "artgen: cannot write %s\n", (dir / a.name).c_str());
                return 1;
            }
        }
        return 0;
    }
    if (mode == "--sheet") return artgen::ContactSheet::Render(art, argv[2]) ? 0 : 1;
    return Usage();
}
