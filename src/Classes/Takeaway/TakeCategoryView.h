#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/BaseUIView.h"
#include "platform/sys/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace mirevo {

// Hears the category chooser; an empty slot is an operation not answered.
struct TakeCategoryDelegate {
  std::function<void(int32_t categoryId)> showRestaurantWithCategoryId;
  std::function<void()> hiddenCategoryView;
};

// The finder's full-screen category chooser: "全部餐厅" and the list's
// categories, three buttons to a row.
class TakeCategoryView : public BaseUIView {
 public:
  static constexpr int kButtonTagBase = 1000;
  static std::shared_ptr<TakeCategoryView> initWithFrame(const ui::Rect& frame);
  explicit TakeCategoryView(const ui::Rect& frame);

  Json categories = Json::array();
  TakeCategoryDelegate delegate;

  void showCategories(const Json& list);
  void changeCategory(ui::Button& button);
  void hiddenView();
  void updateTitleLabel(const std::string& text);
  const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }

 private:
  void build();
  std::shared_ptr<ui::Label> titleLabel_;
  std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace mirevo
