#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace mirevo {

// Hears a search box; every operation does nothing unless answered.
class SearchTextFieldDelegate {
 public:
  virtual ~SearchTextFieldDelegate() = default;
  virtual void searchTextFieldClickedReturn() {}
  virtual void searchTextFieldClickedClear() {}
  virtual void searchTextFieldTextChange(const std::string& text) { (void)text; }
  virtual void searchTextFieldBeginEdit() {}
  virtual void searchTextFieldEndEdit() {}
};

// The search box of the store and search screens: a plain box (type 0) or
// the in-store box with a magnifier. It reports the field's text half a
// second after every change, each change on its own.
class SearchTextField : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr double kHeight = 25;
  static constexpr double kTextChangeDelay = 0.5;
  static constexpr const char* kInStorePlaceholder = "店铺内搜索";
  static constexpr const char* kPlainPlaceholder = "请输入搜索内容";

  static std::shared_ptr<SearchTextField> initWithFrame(const ui::Rect& frame, int64_t type);
  SearchTextField(const ui::Rect& frame, int64_t type);

  std::string getSearchText() const { return searchTextField->text(); }
  void setSearchText(const std::string& text) { searchTextField->setText(text); }

  std::shared_ptr<ui::TextField> searchTextField;
  std::weak_ptr<SearchTextFieldDelegate> delegate;
  int64_t type() const { return type_; }
  const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

  std::optional<bool> textFieldShouldReturn(ui::TextField& field) override;
  std::optional<bool> textFieldShouldClear(ui::TextField& field) override;
  void textFieldDidBeginEditing(ui::TextField& field) override;
  void textFieldDidEndEditing(ui::TextField& field) override;
  std::optional<bool> shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                    const std::string& replacement) override;

 private:
  void build();
  int64_t type_;
  std::shared_ptr<ui::ImageView> background_;
  std::shared_ptr<ui::ImageView> icon_;
};

}  // namespace mirevo
