/*
 * Rebuilds the header carousel on each refresh, sized to the header's bounds at that moment.
 */
#include "Classes/Store/HeadBanner.h"

namespace mirevo {

void HeadBanner::refresh(const std::vector<Json>& banners) {
  // The old carousel is removed first, so repeated refreshes never stack carousels.
  if (scrLoop) scrLoop->removeFromSuperview();
  scrLoop = std::make_shared<ScrLoop>(ui::Rect{0, 0, bounds().width(), bounds().height()}, banners);
  addSubview(scrLoop);
}

}  // namespace mirevo
