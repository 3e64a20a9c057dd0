#pragma once
// Art of the merge board: cells, merge highlight, boxes over new drills, trash can, sort
// button, merge burst, the mark of a drill at work and the field slot a working drill stands on.
#include "tools/artgen/Svg.h"

namespace artgen {

class BoardArt {
public:
    static Svg Cell();
    static Svg LockedCell();
    static Svg CellEdge();
    static Svg Box(bool gold);
    static Svg Trash();
    static Svg Sort();
    static Svg Burst();
    // A box bursting open: lid halves, ribbon bits and sparkles flying out of a flash.
    static Svg BoxOpen();
    // The soft pink glow behind the gems of a fairystone burst.
    static Svg GemGlow();
    static Svg DrillSlot();
    // The front half of the slot's rim, to draw over the drill standing in it.
    static Svg DrillSlotFront();
    static Svg WorkMark();

private:
    static void SlotFront(Svg& svg);
};

}  // namespace artgen
