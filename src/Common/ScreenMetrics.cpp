/*
 * Reads the main screen's bounds on every call; on a 375-point screen widthScale gives 375 / 320 =
 * 1.171875.
 */
#include "Common/ScreenMetrics.h"

#include "platform/ui/Screen.h"

namespace mirevo {

namespace {
constexpr double kDesignWidth = 320;
}  // namespace

double screenWidth() { return ui::Screen::main().bounds().width(); }
double screenHeight() { return ui::Screen::main().bounds().height(); }
double widthScale() { return screenWidth() / kDesignWidth; }

}  // namespace mirevo
