/*
 * Builds fonts from a name and gives a font's short text form.
 */
#include "platform/ui/Font.h"

#include "platform/ui/Geometry.h"

namespace mirevo::ui {

Font Font::named(const std::string& name, double size) {
  // The match is case-sensitive: "Helvetica-Bold" counts as bold, "Semibold" does not.
  const bool bold = name.find("Bold") != std::string::npos || name.find("Black") != std::string::npos;
  return {name, size, bold};
}

std::string Font::description() const {
  // Both system names print as a word, not as their name.
  if (name == kSystemName) return "system " + formatNumber(pointSize);
  if (name == kBoldSystemName) return "bold " + formatNumber(pointSize);
  return name + " " + formatNumber(pointSize);
}

}  // namespace mirevo::ui
