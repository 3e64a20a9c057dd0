#!/bin/sh
# The window pictures of this folder: the game in a real window on a 1024 x 1400 screen, under
# Xvfb, with the settings panel's export pressed as a player would. Needs xvfb, x11-apps
# (xwd), xdotool and netpbm.
#
#   window-shots.sh BUILD/bin/drillstone OUT_DIR
#
# window-1024x1400.png: the window as it opens on that screen; save-code-small-window.png:
# the export in a 360 x 640 window (Engine.windowScale=0.5, the size the game used to open at).
set -eu
game=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
display=:$((60 + $$ % 30))
Xvfb "$display" -screen 0 1024x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
sleep 1

shot() { xwd -root -silent | xwdtopnm 2>/dev/null | "$@"; }

# Starts the game on a fresh data folder and waits for its window (the log names its place).
start() {
  rm -rf "$work/data"
  "$game" --data-dir "$work/data" --set GameControl.FinishTutorial=true "$@" >"$work/game.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    grep -q "window: " "$work/game.log" && break
    sleep 0.1
  done
  sleep 3  # the loading scene
  place=$(sed -n 's/.*window: \([0-9]*\)x\([0-9]*\) at \([0-9-]*\),\([0-9-]*\),.*/\1 \2 \3 \4/p' "$work/game.log")
  set -- $place
  w=$1 h=$2 x=$3 y=$4
}
# A tap on a canvas point (720 x 1280).
tap() {
  xdotool mousemove $((x + $1 * w / 720)) $((y + $2 * h / 1280)) click 1
  sleep 1
}

start
shot pnmtopng >"$out/window-1024x1400.png"
kill $pid; wait $pid || true

start --set Engine.windowScale=0.5
tap 684 54   # the gear
tap 220 994  # export
shot pnmcut -left "$x" -top "$y" -width "$w" -height "$h" | pnmtopng >"$out/save-code-small-window.png"
kill $pid; wait $pid || true
