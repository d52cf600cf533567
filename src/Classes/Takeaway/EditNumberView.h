#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Classes/App/BaseUIView.h"
#include "Common/UIButtonEnlargeTouchArea.h"
#include "platform/ui/Label.h"

namespace mirevo {

class FoodItemModel;

// A dish row's quantity stepper: minus, the count, plus. It writes the new
// count into its dish (never below 0), hands the dish to the menu's
// callbacks, and then shows what the dish holds.
class EditNumberView : public BaseUIView {
 public:
  using DishBlock = std::function<void(const std::shared_ptr<FoodItemModel>& dish)>;

  static std::shared_ptr<EditNumberView> initWithFrame(const ui::Rect& frame);
  explicit EditNumberView(const ui::Rect& frame);

  std::shared_ptr<UIButtonEnlargeTouchArea> deleteBtn;
  std::shared_ptr<ui::Label> numLabel;
  std::shared_ptr<UIButtonEnlargeTouchArea> addBtn;
  std::shared_ptr<FoodItemModel> model;
  DishBlock addBlock;
  DishBlock deleteBlock;

  const std::string& numTitle() const { return numTitle_; }
  void setNumTitle(const std::string& title);

  void clickedAddButton();
  void clickedDeleteButton();

 private:
  void build();
  // The count the label shows ("abc" reads as 0).
  long long shownCount() const;
  // Stores the count, lets the callback have its say, and shows the result.
  void step(long long count, const DishBlock& block, const char* eventId);
  void show(long long count);

  std::string numTitle_;
};

}  // namespace mirevo
