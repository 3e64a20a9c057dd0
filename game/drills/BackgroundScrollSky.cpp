/*
 * Moves up step by step; an overshooting step lands exactly on the stop height and ends the
 * movement.
 */
#include "drills/BackgroundScrollSky.h"

BackgroundScrollSky::BackgroundScrollSky() : engine::Node("sky") {}

void BackgroundScrollSky::Rise(float pixels) {
  if (!canMove) return;
  localPosition.y -= pixels;
  if (localPosition.y <= height) {
    localPosition.y = height;
    canMove = false;
  }
}
