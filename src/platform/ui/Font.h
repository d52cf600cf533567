#pragma once

#include <string>

namespace mirevo::ui {

// A font: a name and a point size. Widths and line heights come from the
// text-metrics model, which depends only on the size.
struct Font {
  std::string name = kSystemName;
  double pointSize = 17;
  bool bold = false;

  static constexpr const char* kSystemName = ".System";
  static constexpr const char* kBoldSystemName = ".System-Bold";

  friend bool operator==(const Font&, const Font&) = default;

  static Font systemFont(double size) { return {kSystemName, size, false}; }
  static Font boldSystemFont(double size) { return {kBoldSystemName, size, true}; }
  // A named font; names with "Bold" or "Black" in them count as bold.
  static Font named(const std::string& name, double size);

  Font withSize(double size) const { return {name, size, bold}; }
  // The height of one line of text: 1.2 times the point size.
  double lineHeight() const { return pointSize * 1.2; }

  // "system 14", "bold 14", "HelveticaNeue 16".
  std::string description() const;
};

}  // namespace mirevo::ui
