#pragma once

#include <memory>
#include <optional>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace mirevo {

// Where a drag of the content layer comes to rest: open when let go more
// than 100 points left of the closed position, else closed.
bool panelOpensOnRelease(double offsetX);
// The layer's offset while dragged: it follows to the left only.
std::optional<double> panelDragOffset(double startOffset, double translation);

// The slide of a store screen's content layer over the category panel lying
// under it on the right: closed is no translation, open is the layer moved
// left by 190/320 of the screen width, where the panel's list lies. The
// layer casts a shadow while it is moved; some screens let the shadow stay
// after it closes. A drag remembers where it began on this layer alone.
class SlidingPanel {
 public:
  static constexpr double kOpenShare = 190.0 / 320.0;
  static constexpr double kOpenDuration = 0.4;
  static constexpr double kDefaultDuration = 0.25;

  enum class Shadow { WhileMoved, Stays };

  SlidingPanel(std::shared_ptr<ui::View> layer, Shadow shadow) : layer_(std::move(layer)), shadow_(shadow) {}

  // Lays out a sliding store screen over the host's view: the panel's layer
  // underneath, the content's layer above it, each filled by its child
  // screen's view (content first); the pan goes on the content's view.
  static std::unique_ptr<SlidingPanel> install(ui::ViewController& host,
                                               const std::shared_ptr<ui::ViewController>& content,
                                               const std::shared_ptr<ui::ViewController>& panel,
                                               std::shared_ptr<ui::PanGestureRecognizer> pan, Shadow shadow);
  const std::shared_ptr<ui::View>& layer() const { return layer_; }

  static double openOffset();
  bool isOpen() const;
  // Shadow on, then the slide to the open position in 0.4 s.
  void open();
  // The slide back to no translation with the default timing.
  void close();
  // Follows a pan on the content: began remembers the offset, changed
  // moves the layer at once (to the left of rest only), ended snaps it open
  // or closed.
  void follow(ui::PanGestureRecognizer& pan);

 private:
  void moveTo(double x, bool animated, double duration);
  void castShadow(bool on);

  std::shared_ptr<ui::View> layer_;
  Shadow shadow_;
  double panStart_ = 0;
};

}  // namespace mirevo
