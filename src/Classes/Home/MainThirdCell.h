#pragma once

#include <memory>
#include <vector>

#include "platform/sys/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableViewCell.h"

namespace mirevo {

class ThirdSectionDelegate {
 public:
  virtual ~ThirdSectionDelegate() = default;
  // A restaurant button (tag 1200 + its place in the row); buttons without
  // a restaurant report too, and the owner ignores them.
  virtual void thirdBtnDown(ui::Button& button) = 0;
};

// The nearby-restaurant row: "附近外卖" and up to four logos with names.
class MainThirdCell : public ui::TableViewCell {
 public:
  static constexpr const char* kTitle = "附近外卖";
  static constexpr int kButtonTag = 1200;
  static constexpr int kNameTag = 2790;
  static constexpr int kPlaces = 4;

  explicit MainThirdCell(const std::string& reuseIdentifier);

  std::weak_ptr<ThirdSectionDelegate> delegate;

  // Logos ("logoPicture") and names ("name"); places beyond the list are
  // cleared.
  void refreshUIWithArr(const std::vector<Json>& restaurants);
  void btnDown(ui::Button& button);
  void drawRect(const ui::Rect& rect) override;
  static double cellHeight();
};

}  // namespace mirevo
