#include "Classes/Takeaway/TakeawayLooks.h"

#include <string>

#include "Classes/Settlement/SettlementLooks.h"

namespace mirevo::takeaway_looks {

ui::Color pageColor() { return ui::Color::rgb255(249, 247, 241); }

ui::Color hex(std::string_view text) { return SettlementLooks::hex(std::string(text).c_str()); }

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double fontSize, std::string_view hexColor,
                                 ui::TextAlignment alignment) {
  return SettlementLooks::label(frame, fontSize, std::string(hexColor).c_str(), alignment);
}

}  // namespace mirevo::takeaway_looks
