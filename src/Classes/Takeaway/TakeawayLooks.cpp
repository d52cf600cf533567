/*
 * Gives the takeaway screens their page colour and builds their labels on top of SettlementLooks.
 */
#include "Classes/Takeaway/TakeawayLooks.h"

#include <string>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo::takeaway_looks {

ui::Color pageColor() { return ui::Color::rgb255(249, 247, 241); }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double fontSize, std::string_view hexColor,
                                 ui::TextAlignment alignment) {
  // The view is copied into a std::string because a string_view need not end in a null and this
  // call takes a C string.
  return SettlementLooks::label(frame, fontSize, std::string(hexColor).c_str(), alignment);
}

}  // namespace mirevo::takeaway_looks
