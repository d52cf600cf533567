/*
 * Builds the spinner from two image layers added to the view's own layer, the ring over the icon,
 * and starts or stops it by adding or removing one repeating rotation under a fixed key on the
 * ring layer. isAnimating checks for that same key, so "running" means only that the animation is
 * present. The view is hidden from construction until startAnimating, and stopAnimating hides it
 * again only when hidesWhenStopped is set.
 */
#include "Common/CustomActivityIndicatorView.h"

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/Image.h"

namespace mirevo {
namespace {

// Fully opaque with a clear background, so only the image shows; the frame is a copy of the bounds
// given, so later resizing of the view leaves the layer's size unchanged.
std::shared_ptr<ui::Layer> imageLayer(const char* image, const ui::Rect& bounds) {
  auto layer = ui::Layer::make();
  layer->setOpacity(1);
  layer->setBackgroundColor(ui::Color::clearColor());
  layer->contents = ui::Image::named(image);
  layer->setFrame(bounds);
  return layer;
}

}  // namespace

CustomActivityIndicatorView::CustomActivityIndicatorView(const ui::Rect& frame) : View(frame) { setupUI(); }

std::shared_ptr<CustomActivityIndicatorView> CustomActivityIndicatorView::initWithActivityIndicatorStyle(
    ui::ActivityIndicatorViewStyle) {
  return std::make_shared<CustomActivityIndicatorView>(ui::Rect{0, 0, kSide, kSide});
}

CustomActivityIndicatorView::~CustomActivityIndicatorView() {
  // An endless animation must not outlive its spinner.
  _circleLayer->removeAnimation(kRotationKey);
}

void CustomActivityIndicatorView::setupUI() {
  // The layers keep the size the bounds have now.
  iconLayer_ = imageLayer(kIconImage, bounds());
  layer().addSublayer(iconLayer_);
  // Added after the icon, so the ring is drawn on top of it.
  _circleLayer = imageLayer(kRingImage, bounds());
  layer().addSublayer(_circleLayer);
  setHidden(true);
}

void CustomActivityIndicatorView::startAnimating() {
  setHidden(false);
  rotation();
}

void CustomActivityIndicatorView::stopAnimating() {
  _circleLayer->removeAnimation(kRotationKey);
  // With hidesWhenStopped_ false the view stays visible and shows the ring at rest.
  setHidden(hidesWhenStopped_);
}

bool CustomActivityIndicatorView::isAnimating() const { return _circleLayer->animationForKey(kRotationKey) != nullptr; }

void CustomActivityIndicatorView::rotation() {
  auto turn = ui::BasicAnimation::withKeyPath("transform.rotation.z");
  // One full turn, 2π radians, rounded through float; since each cycle ends where it began, the
  // repeats read as one continuous spin.
  turn.toValue = static_cast<double>(static_cast<float>(2 * 3.14159265358979323846));
  turn.duration = 0.5;
  turn.repeatCount = ui::LayerAnimation::kRepeatForever;
  _circleLayer->addAnimation(turn, kRotationKey);
}

}  // namespace mirevo
