#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Common/QZPriceLabel.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo {

// Looks the order confirmation pages share: a fixed width of 320 points,
// grey 0.5-point lines, amounts shown with two decimals.
struct OrderConfirmLooks {
  static constexpr double kWidth = 320;

  static ui::Color grey(int level) { return ui::Color::rgb255(level, level, level); }
  // A 0.5-point line of RGB(239, 239, 239) at `frame`.
  static std::shared_ptr<ui::View> line(const ui::Rect& frame);
  // The amount with two decimals, zero accepted; no amount shows the
  // label's refusal text.
  static void showAmount(QZPriceLabel& label, const std::optional<std::string>& amount);
  // "%.2f" of a number.
  static std::string twoDecimals(double amount);
  // A clear label in the system font at `at`, sized to its text.
  static std::shared_ptr<ui::Label> sizedLabel(ui::Point at, double size, const char* colour, const std::string& text);
  // A title of RGB(102, 102, 102) in the system font.
  static std::shared_ptr<ui::Label> greyLabel(const ui::Rect& frame, double size, const std::string& text);
  // The 40-point white header of a list section with its title and
  // underline, and the 10-point clear footer.
  static std::shared_ptr<ui::View> sectionHeader(const std::string& title, double width);
  static std::shared_ptr<ui::View> sectionFooter(double width);
  // The light line under a list row.
  static std::shared_ptr<ui::View> rowLine(double y);
};

}  // namespace mirevo
