/*
 * Puts a picture view over the host, half the host's width less 15 points wide and 150 high. An
 * implicit animation block then shrinks it to a zero-size frame at x 30 on the host's bottom edge,
 * and the block's stop callback removes it.
 */
#include "Common/CartAnimation.h"

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/ImageView.h"

namespace mirevo {

void CartAnimation::addtoCartAnimation(const std::shared_ptr<ui::View>& host, const std::string& imageUrl,
                                       float originX, float originY) {
  // A null host returns before any view is made.
  if (!host) return;
  auto picture =
      std::make_shared<ui::ImageView>(ui::Rect{originX, originY, host->frame().width() / 2 - 15, 150});
  picture->setImageWithURL(imageUrl, ui::Image::named(kPlaceholder));
  host->addSubview(picture);
  auto whirl = ui::BasicAnimation::withKeyPath("transform.scale");
  whirl.toValue = 1.0;
  picture->layer().addAnimation(whirl, "whirl");

  ui::View::beginAnimations(kAnimationName);
  ui::View::setAnimationDuration(kDuration);
  // A landed picture has no size left to show; it would only pile up.
  std::weak_ptr<ui::ImageView> flying = picture;
  // The callback holds only a weak reference, so it never keeps the picture alive; if the picture
  // is already gone, nothing is removed.
  ui::View::setAnimationDidStop([flying](const std::string&, bool) {
    if (auto landed = flying.lock()) landed->removeFromSuperview();
  });
  picture->setFrame({30, host->bounds().height(), 0, 0});
  ui::View::commitAnimations();
}

}  // namespace mirevo
