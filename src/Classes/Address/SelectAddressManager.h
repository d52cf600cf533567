#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"

namespace mirevo {

class SelectAddressManagerDelegate {
 public:
  virtual ~SelectAddressManagerDelegate() = default;
  // The popup closed on `index` of a list of level `type` (0 city, 1
  // district, 2 county).
  virtual void selectAddressWithType(int type, long index) { (void)type, (void)index; }
};

// The popup that lists one region level for a choice: a shade over the key
// window and a panel with a title and a table. The address form would open
// it for the third level; no action of this version does. Main thread only.
class SelectAddressManager : public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public std::enable_shared_from_this<SelectAddressManager> {
 public:
  static constexpr double kPanelWidth = 270;
  static constexpr double kPanelHeight = 360;
  static constexpr double kHeaderHeight = 44;
  static constexpr double kRowHeight = 40;

  static SelectAddressManager& sharedSelectAddressManager();

  // The names of the entries shown.
  std::vector<std::string> addressArray;
  std::weak_ptr<SelectAddressManagerDelegate> delegate;
  int addressType() const { return addressType_; }
  long selectIndex() const { return selectIndex_; }

  // Shows the popup (made anew) over the key window.
  void showSelectAddressWithArray(std::vector<std::string> names, int addressType, long selectIndex,
                                  const std::shared_ptr<SelectAddressManagerDelegate>& delegate);
  // Tells the delegate the level and the selection, then removes the popup.
  void hiddenSelectAddress();
  bool isShown() const { return shade_ != nullptr; }

  int numberOfRowsInSection(ui::TableView&, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                           ui::IndexPath indexPath) override;
  std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    return kRowHeight;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;

 private:
  static std::string titleFor(int addressType);

  int addressType_ = 0;
  long selectIndex_ = 0;
  std::shared_ptr<ui::View> shade_;
  std::shared_ptr<ui::View> panel_;
};

}  // namespace mirevo
