#pragma once

#include <memory>
#include <string>

#include "platform/sys/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

namespace mirevo {

class QZContentItem;

class QZContentItemDelegate {
 public:
  virtual ~QZContentItemDelegate() = default;
  virtual void didTapAtItemView(QZContentItem& item) { (void)item; }
};

// The base of a content view's sections: found again by its identifier,
// optionally highlighted while touched, and telling its delegate of every
// touch that ends on it.
class QZContentItem : public ui::View {
 public:
  static constexpr const char* kHighlightImage = "bg_cell_highlight.png";
  static constexpr double kHighlightDuration = 0.1;
  static constexpr double kTouchTimeout = 0.5;

  explicit QZContentItem(const ui::Rect& frame = {});
  ~QZContentItem() override;

  std::string identifier;
  std::weak_ptr<QZContentItemDelegate> delegate;

  bool enableTouchEffect() const { return enableTouchEffect_; }
  void setEnableTouchEffect(bool on);
  void highlighted(bool on);
  void cancelTouch();
  // Items that load their own data answer it.
  virtual void fetchData() {}

  const std::shared_ptr<ui::ImageView>& highlightView() const { return highlight_; }

  void layoutSubviews() override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event* event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
  bool actsOnTouchAt(ui::Point) const override { return true; }

 private:
  bool enableTouchEffect_ = false;
  std::shared_ptr<ui::ImageView> highlight_;
  std::shared_ptr<sys::Timer> touchTimer_;
};

}  // namespace mirevo
