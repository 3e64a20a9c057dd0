#pragma once
// Interface art: currencies, panels, buttons, icons, bars, gauges, badges, the tutorial
// finger and highlight, and the small symbols (lock, star, arrows).
#include "tools/artgen/Color.h"
#include "tools/artgen/Svg.h"

namespace artgen {

class InterfaceArt {
public:
    static Svg Coin();
    static Svg Fairystone();
    static Svg ExpOrb();
    static Svg Panel();
    static Svg Button(const Color& base);
    static Svg CloseButton();
    static Svg GearButton();
    static Svg ShopIcon();
    static Svg UpgradeIcon();
    static Svg AchievementIcon();
    static Svg SpeedIcon();
    static Svg AdIcon();
    static Svg OfflineIcon();
    static Svg CellIcon();
    static Svg DrillCountIcon();
    static Svg SaleIcon();
    static Svg RestTimeIcon();
    static Svg Arrow(bool up);
    static Svg NoticeBadge();
    // upsideDown: turned over in the picture itself, pointing down at what lies under its tip
    // (bottom right); the game never turns a picture as it draws it.
    static Svg Finger(bool pressed, bool upsideDown = false);
    static Svg CircleHighlight();
    // The tutorial's tap at its deepest: the pressed finger inside a wide ripple (same tip).
    static Svg FingerTap(bool upsideDown = false);
    // The tutorial's dimming over the whole screen, darker towards the edges, 720 × 1280
    // (opaque: the scene sets how see-through it is).
    static Svg TutorialMask();
    static Svg Lock();
    static Svg Star();
    static Svg TopBar();
    static Svg BottomBar();
    static Svg GaugeBack();
    static Svg GaugeFill();
    static Svg LevelBadge();
};

}  // namespace artgen
