/*
 * An image-only refresh view: the arrow turns half a turn when a release would refresh. While
 * refreshing, the arrow is swapped for the loading picture, which a layer animation spins
 * endlessly under kSpinKey. Finishing removes that animation before restoring the arrow.
 */
#include "Common/RefreshView.h"

#include <numbers>

#include "Common/RefreshViewLooks.h"
#include "platform/ui/BasicAnimation.h"

namespace mirevo {

using namespace refresh_looks;

RefreshView::RefreshView(const ui::Rect& frame) : View(frame) {
  setBackgroundColor(background());
  imageView_ = std::make_shared<ui::ImageView>(ui::Image::named(kArrowImage));
  addSubview(imageView_);
  resetLayoutSubViews();
}

void RefreshView::resetLayoutSubViews() {
  imageView_->setTransform(ui::AffineTransform::identity());
  imageView_->setFrame({(bounds().width() - 32) / 2, bounds().height() - 8 - 32, 32, 32});
}

void RefreshView::resetViews() {
  turn(imageView_, 0);
  imageView_->setImage(ui::Image::named(kArrowImage));
}

void RefreshView::canEngageRefresh() { turn(imageView_, std::numbers::pi); }

void RefreshView::startRefreshing() {
  imageView_->setImage(ui::Image::named(kLoadingImage));
  auto spin = ui::BasicAnimation::withKeyPath("transform.rotation.z");
  // Cumulative with a target of 2π, each 0.3 s repeat adds one full turn, so the picture keeps
  // turning without jumping back.
  spin.toValue = 2 * std::numbers::pi;
  spin.duration = 0.3;
  spin.cumulative = true;
  spin.repeatCount = ui::LayerAnimation::kRepeatForever;
  imageView_->layer().addAnimation(spin, kSpinKey);
}

void RefreshView::finishRefreshing() {
  imageView_->layer().removeAnimation(kSpinKey);
  imageView_->setTransform(ui::AffineTransform::identity());
  imageView_->setImage(ui::Image::named(kArrowImage));
}

}  // namespace mirevo
