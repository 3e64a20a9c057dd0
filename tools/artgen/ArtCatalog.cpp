/*
 * Gathers the art classes' drawings into one list in memory, each entry carrying a file name, the
 * drawing's size and its SVG text. The names are given here, while the drawing is left to the
 * static methods of the art classes. The list is built anew on each call and nothing is written to
 * disk, so storing the entries is the caller's part. Entries stand in the order of the add calls.
 */
#include "tools/artgen/ArtCatalog.h"

#include "tools/artgen/BoardArt.h"
#include "tools/artgen/BonusArt.h"
#include "tools/artgen/DrillArt.h"
#include "tools/artgen/FieldArt.h"
#include "tools/artgen/InterfaceArt.h"
#include "tools/artgen/LogoArt.h"

namespace artgen {

// The number is not padded, so sorting by name puts drill_10.svg before drill_2.svg; level order
// comes from the loop in All. The level is not checked against DrillArt::kLevels.
std::string ArtCatalog::DrillName(int level) { return "drill_" + std::to_string(level) + ".svg"; }

std::vector<ArtFile> ArtCatalog::All() {
    std::vector<ArtFile> all;
    // Size and text are read from the same Svg, so an entry's width and height follow its drawing
    // with no second table to keep in step. Names are not compared: adding one twice leaves two
    // entries.
    auto add = [&all](std::string name, const Svg& svg) { all.push_back({std::move(name), svg.Width(), svg.Height(), svg.Text()}); };
    // Levels count from 1 and the last is included: with kLevels at 60 this gives drill_1.svg to
    // drill_60.svg.
    for (int level = 1; level <= DrillArt::kLevels; ++level) add(DrillName(level), DrillArt::Make(level));

    add("cell.svg", BoardArt::Cell());
    add("cell_locked.svg", BoardArt::LockedCell());
    add("cell_edge.svg", BoardArt::CellEdge());
    add("box_white.svg", BoardArt::Box(false));
    add("box_gold.svg", BoardArt::Box(true));
    add("trash.svg", BoardArt::Trash());
    add("sort.svg", BoardArt::Sort());
    add("burst.svg", BoardArt::Burst());
    add("box_open.svg", BoardArt::BoxOpen());
    add("gem_glow.svg", BoardArt::GemGlow());
    add("drill_slot.svg", BoardArt::DrillSlot());

    add("coin.svg", InterfaceArt::Coin());
    add("gem.svg", InterfaceArt::Fairystone());
    add("exp_orb.svg", InterfaceArt::ExpOrb());
    add("panel.svg", InterfaceArt::Panel());
    add("button_green.svg", InterfaceArt::Button(Color::Hex("#4cc552")));
    add("button_blue.svg", InterfaceArt::Button(Color::Hex("#3f8ff0")));
    add("button_yellow.svg", InterfaceArt::Button(Color::Hex("#f5c02e")));
    add("button_grey.svg", InterfaceArt::Button(Color::Hex("#9aa3b2")));
    add("close.svg", InterfaceArt::CloseButton());
    add("gear.svg", InterfaceArt::GearButton());
    add("icon_shop.svg", InterfaceArt::ShopIcon());
    add("icon_upgrade.svg", InterfaceArt::UpgradeIcon());
    add("icon_achievement.svg", InterfaceArt::AchievementIcon());
    add("icon_speed.svg", InterfaceArt::SpeedIcon());
    add("icon_ad.svg", InterfaceArt::AdIcon());
    add("icon_offline.svg", InterfaceArt::OfflineIcon());
    add("icon_cell.svg", InterfaceArt::CellIcon());
    add("icon_drillcount.svg", InterfaceArt::DrillCountIcon());
    add("icon_sale.svg", InterfaceArt::SaleIcon());
    add("icon_resttime.svg", InterfaceArt::RestTimeIcon());
    add("arrow_up.svg", InterfaceArt::Arrow(true));
    add("arrow_down.svg", InterfaceArt::Arrow(false));
    add("badge.svg", InterfaceArt::NoticeBadge());
    add("finger_release.svg", InterfaceArt::Finger(false));
    add("finger_click.svg", InterfaceArt::Finger(true));
    add("circle_highlight.svg", InterfaceArt::CircleHighlight());
    add("finger_tap.svg", InterfaceArt::FingerTap());
    add("finger_down_release.svg", InterfaceArt::Finger(false, true));
    add("finger_down_click.svg", InterfaceArt::Finger(true, true));
    add("finger_down_tap.svg", InterfaceArt::FingerTap(true));
    add("tutorial_mask.svg", InterfaceArt::TutorialMask());
    add("lock.svg", InterfaceArt::Lock());
    add("star.svg", InterfaceArt::Star());
    add("topbar.svg", InterfaceArt::TopBar());
    add("bottombar.svg", InterfaceArt::BottomBar());
    add("gauge_back.svg", InterfaceArt::GaugeBack());
    add("gauge_fill.svg", InterfaceArt::GaugeFill());
    add("level_badge.svg", InterfaceArt::LevelBadge());
    add("logo.svg", LogoArt::Make());
    add("ufo.svg", FieldArt::Ufo());
    add("ufo_trail.svg", BonusArt::UfoTrail());
    // Mark draws a 2 on an orange plate for factor 2, and a 5 on a gold plate for any other
    // factor, so the number in the name must match the argument.
    add("mark_x2.svg", BonusArt::Mark(2));
    add("mark_x5.svg", BonusArt::Mark(5));
    // The flag mirrors the distances from the edge: a coin 20 below the top edge in one band would
    // lie at 90 - 20 = 70 in the other. Each edge also has its own scatter seed, so the pairs are
    // not exact mirror images.
    add("gold_rush_top.svg", BonusArt::GoldRushBand(true));
    add("gold_rush_bottom.svg", BonusArt::GoldRushBand(false));
    add("gold_rush_left.svg", BonusArt::GoldRushSide(true));
    add("gold_rush_right.svg", BonusArt::GoldRushSide(false));
    add("gold_pile.svg", BonusArt::GoldPile());

    add("sky.svg", FieldArt::Sky());
    add("ground_top.svg", FieldArt::GroundTop());
    for (int layer = 1; layer <= FieldArt::kEarthLayers; ++layer)
        add("earth_" + std::to_string(layer) + ".svg", FieldArt::Earth(layer));
    add("work_mark.svg", BoardArt::WorkMark());
    add("drill_slot_front.svg", BoardArt::DrillSlotFront());
    add("sky_tall.svg", FieldArt::TallSky());
    // Strata count from 1 as the earth layers do, so the names run from stratum_1.svg to
    // stratum_12.svg and grow with kStrata.
    for (int n = 1; n <= FieldArt::kStrata; ++n) add("stratum_" + std::to_string(n) + ".svg", FieldArt::Stratum(n));
    return all;
}

}  // namespace artgen
