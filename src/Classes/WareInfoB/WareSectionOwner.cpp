/*
 * Finds the screen showing a section and returns it only when that screen is a section owner,
 * otherwise null.
 */
#include "Classes/WareInfoB/WareSectionOwner.h"

#include "Common/UIViewViewController.h"

namespace mirevo {

std::shared_ptr<WareSectionOwner> WareSectionOwner::of(const ui::View& section) {
  return std::dynamic_pointer_cast<WareSectionOwner>(UIViewViewController::viewController(section));
}

}  // namespace mirevo
