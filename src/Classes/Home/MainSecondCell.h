#pragma once

#include <memory>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class SecondSectionDelegate {
 public:
  virtual ~SecondSectionDelegate() = default;
  // A channel button (tag 1900 supermarket, 1901 takeaway, 1902 flowers).
  virtual void secondBtnDown(ui::Button& button) = 0;
};

// The channel row: three buttons with their names.
class MainSecondCell : public ui::TableViewCell {
 public:
  static constexpr int kButtonTag = 1900;
  static constexpr int kNameTag = 2900;
  static constexpr int kChannels = 3;

  explicit MainSecondCell(const std::string& reuseIdentifier);

  std::weak_ptr<SecondSectionDelegate> delegate;

  // Pictures ("pic") and names ("name") of the channels, in order; buttons
  // beyond the list are cleared.
  void refreshWithDic(const std::vector<Json>& channels);
  void btnDown(ui::Button& button);
  static double cellHeight();
};

}  // namespace mirevo
