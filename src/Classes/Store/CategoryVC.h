#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/App/BaseViewController.h"
#include "Classes/Store/CategoryTree.h"
#include "Common/NetworkCommon/BrisaNetWork.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ExpandableTableView.h"

namespace mirevo {

// The pin the category request names itself by, the same for every user.
extern const sys::Setting kCategoryPin;

// Posted with the chosen category ({"id", "name"} as a Json object).
inline constexpr const char* kShopCategorySetNotification = "Notification_SHOP_CATEGORY_SETTED";

// A store's categories in two levels along the right edge of a store
// screen, loaded once; announces the category the user picks. The screens
// that hold it slide their content aside to uncover it.
class CategoryVC : public BaseViewController,
                   public ui::ExpandableTableViewDataSource,
                   public ui::ExpandableTableViewDelegate {
 public:
  static constexpr double kPanelWidthShare = 190.0 / 320.0;

  static std::shared_ptr<CategoryVC> initWithVenderId(const std::string& venderId);
  explicit CategoryVC(std::string venderId);

  std::string venderId;
  std::shared_ptr<ui::ExpandableTableView> expandTableView;
  const CategoryTree& tree() const { return tree_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void loadCategoryData();
  void setViewInfo(const Json& reply);
  void sendSelectNotifyWithId(const std::string& id, const std::string& name);

  int numberOfParentRows(ui::ExpandableTableView&) override;
  int numberOfChildRows(ui::ExpandableTableView&, int parent) override;
  std::string labelForParentRow(ui::ExpandableTableView&, int parent) override;
  std::string labelForChildRow(ui::ExpandableTableView&, int parent, int child) override;
  std::optional<ui::Image> iconForParentRow(ui::ExpandableTableView&, int) override;
  bool rotatesParentIcon(ui::ExpandableTableView&) override { return true; }
  bool allowsMultipleChildSelection(ui::ExpandableTableView&) override { return false; }
  bool showsChildSelection(ui::ExpandableTableView&) override { return false; }
  std::optional<ui::Image> selectionMark(ui::ExpandableTableView&) override;
  ui::Font parentFont(ui::ExpandableTableView&) override { return ui::Font::systemFont(14); }
  ui::Font childFont(ui::ExpandableTableView&) override { return ui::Font::systemFont(13); }
  void didSelectParentRow(ui::ExpandableTableView&, int parent) override;
  void didSelectChildRow(ui::ExpandableTableView&, int parent, int child) override;

 private:
  std::shared_ptr<BrisaNetWork> network_;
  CategoryTree tree_;
};

}  // namespace mirevo
