#pragma once

#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace mirevo {

class QZView;

// Hears the touches of a view; an empty slot does not answer.
class QZViewDelegate {
 public:
  virtual ~QZViewDelegate() = default;
  std::function<void(QZView& view)> didTouchBeganView;
  std::function<void(QZView& view)> didTouchEndView;
};

// A clear view that reports touches that begin and end to its delegate; a
// cancelled touch reports nothing. Nothing in the application makes one.
class QZView : public ui::View {
 public:
  explicit QZView(const ui::Rect& frame);  // initWithFrame

  // Stored flags with no behaviour of their own.
  bool isNeedLayout = true;
  bool shouldLoadImages = true;
  bool loading = false;
  std::weak_ptr<QZViewDelegate> delegate;

  void touchesBegan(const ui::TouchSet& touches, const ui::Event* event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event* event) override;
  bool actsOnTouchAt(ui::Point) const override { return !delegate.expired(); }
};

}  // namespace mirevo
