#pragma once

namespace mirevo {

// The main screen's size in points.
double screenWidth();
double screenHeight();

// What a layout drawn for a 320-point-wide screen is multiplied by on this one.
double widthScale();

}  // namespace mirevo
