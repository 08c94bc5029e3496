// Shapes: the interface's plain pictures (panels, pills, cards, circles, the spinner),
// white with the shape in alpha so an Image tints them with its colour.
//
// Every edge comes from a signed distance (pixels, negative inside) turned into
// coverage over one pixel, so curves are smooth at the size drawn. Alpha is straight
// (the UI blends with SRC_ALPHA); colour is white even where alpha is 0, so filtering
// never pulls a dark fringe into the edge.
#pragma once

#include "content/textures/Image.h"

namespace content::ui {

using textures::Image;

// How much of a pixel the inside of an edge `d` pixels from its centre covers.
float EdgeCoverage(float d);

// A rounded rectangle filling the picture.
Image MakeRoundedRect(int width, int height, float radius);
// Its outline: a stroke of `stroke` pixels inside the edge of that rectangle.
Image MakeRoundedRectRing(int width, int height, float radius, float stroke);
// A circle filling the square picture, or its outline `stroke` pixels wide.
Image MakeCircle(int size);
Image MakeCircleRing(int size, float stroke);
// A 270-degree arc with round ends, open at the top left.
Image MakeArc(int size, float stroke);
// The soft shadow of a `radius`-cornered rectangle inset `margin` pixels from every
// side: black, `core` alpha under the rectangle, falling off like a blur of `sigma`.
Image MakeShadow(int size, int margin, float radius, float sigma, float core);
// Alpha from 0 in the top row to 1 in the bottom row.
Image MakeVerticalFade(int width, int height);

}  // namespace content::ui
