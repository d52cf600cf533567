#pragma once

#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

// A category row of the menu: the name and a badge with the portions
// chosen in the category.
class MenuTableViewCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "menuIdentifier";

  static std::shared_ptr<MenuTableViewCell> initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier);
  MenuTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

  std::shared_ptr<ui::Label> nameLabel;
  std::shared_ptr<ui::ImageView> bageImageView;
  std::shared_ptr<ui::Label> numLabel;

  // The badge shows a non-zero count only.
  void setBadgeCount(long long count);

 private:
  void build();
};

}  // namespace mirevo
