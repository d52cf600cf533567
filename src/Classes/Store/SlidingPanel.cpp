/*
 * Slides a content view left to reveal a panel beneath it, following a pan and snapping open or
 * shut on release. install builds two full-size layers, embeds the panel in the first and the
 * content in the second, and keeps the content layer to move. The panel's shadow is cast while the
 * content is left of zero and, for WhileMoved, removed at zero.
 */
#include "Classes/Store/SlidingPanel.h"

#include "platform/ui/Screen.h"

namespace mirevo {
namespace {

constexpr double kSnapDistance = 100;

std::shared_ptr<ui::View> fullSizeLayer(ui::View& host) {
  auto layer = std::make_shared<ui::View>(host.bounds());
  layer->autoresizingMask = ui::kFlexibleWidth | ui::kFlexibleHeight;
  host.addSubview(layer);
  return layer;
}

void embed(ui::ViewController& host, const std::shared_ptr<ui::ViewController>& child, ui::View& layer) {
  host.addChildViewController(child);
  child->view()->setFrame(layer.bounds());
  layer.addSubview(child->view());
}

}  // namespace

// With a 100-point snap distance, releasing at -120 opens and -80 closes.
bool panelOpensOnRelease(double offsetX) { return offsetX < -kSnapDistance; }

// A drag is not clamped. From -50, a translation of +80 gives 30, and that step is ignored rather
// than moved to 0.
std::optional<double> panelDragOffset(double startOffset, double translation) {
  const double x = startOffset + translation;
  if (x > 0) return std::nullopt;
  return x;
}

std::unique_ptr<SlidingPanel> SlidingPanel::install(ui::ViewController& host,
                                                   const std::shared_ptr<ui::ViewController>& content,
                                                   const std::shared_ptr<ui::ViewController>& panel,
                                                   std::shared_ptr<ui::PanGestureRecognizer> pan, Shadow shadow) {
  const auto panelLayer = fullSizeLayer(*host.view());
  // This layer is added after the panel's, so the content sits above the panel and uncovers it as
  // it moves left.
  auto slide = std::make_unique<SlidingPanel>(fullSizeLayer(*host.view()), shadow);
  embed(host, content, *slide->layer_);
  content->view()->addGestureRecognizer(std::move(pan));
  embed(host, panel, *panelLayer);
  return slide;
}

double SlidingPanel::openOffset() { return -ui::Screen::main().bounds().width() * kOpenShare; }

// Any leftward offset counts as open, including part way through a drag.
bool SlidingPanel::isOpen() const { return layer_->transform().tx < 0; }

void SlidingPanel::open() {
  castShadow(true);
  moveTo(openOffset(), true, kOpenDuration);
}

void SlidingPanel::close() { moveTo(0, true, kDefaultDuration); }

void SlidingPanel::follow(ui::PanGestureRecognizer& pan) {
  const double translation = pan.translationInView(layer_.get()).x;
  switch (pan.state()) {
    case ui::GestureState::Began:
      panStart_ = layer_->transform().tx;
      break;
    case ui::GestureState::Changed:
      // The start offset recorded at Began anchors every step, so steps do not add up their
      // errors.
      if (const auto x = panelDragOffset(panStart_, translation)) moveTo(*x, false, 0);
      break;
    case ui::GestureState::Ended:
      moveTo(panelOpensOnRelease(panStart_ + translation) ? openOffset() : 0, true, kDefaultDuration);
      break;
    default:
      break;
  }
}

void SlidingPanel::castShadow(bool on) {
  auto& layer = layer_->layer();
  layer.shadowOffset = {2, 1};
  layer.shadowColor = ui::Color::blackColor();
  layer.shadowOpacity = on ? 0.8 : 0;
}

void SlidingPanel::moveTo(double x, bool animated, double duration) {
  auto layer = layer_;
  const auto move = [layer, x] { layer->setTransform(ui::AffineTransform::translation(x, 0)); };
  if (animated) {
    ui::View::animate(duration, move);
  } else {
    move();
  }
  // Closing to zero keeps the shadow unless the panel's mode is WhileMoved.
  if (x < 0) {
    castShadow(true);
  } else if (shadow_ == Shadow::WhileMoved) {
    castShadow(false);
  }
}

}  // namespace mirevo
