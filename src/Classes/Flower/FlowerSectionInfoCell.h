/*
 * Declares the table cell for a section's title row in the flower checkout. It holds the icon name
 * and the title text alongside the image view and label that show them.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A section's title row of the flower checkout: an icon and a title.
class FlowerSectionInfoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "identifierSectionInfo";
  // The cell's fixed height in points.
  static constexpr double kHeight = 30;

  // With no argument, the cell takes kReuseIdentifier as its reuse identifier.
  explicit FlowerSectionInfoCell(const std::string& reuseIdentifier = kReuseIdentifier);

  const std::string& iconStr() const { return iconStr_; }
  void setIconStr(const std::string& name);
  const std::string& sectionTitle() const { return sectionTitle_; }
  void setSectionTitle(const std::string& title);
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

 private:
  std::string iconStr_;
  std::string sectionTitle_;
  std::shared_ptr<ui::ImageView> icon_;
  std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace mirevo
