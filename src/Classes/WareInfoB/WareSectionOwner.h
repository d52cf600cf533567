#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace mirevo {

// What a product-page section may ask of the screen that shows it.
class WareSectionOwner {
 public:
  virtual ~WareSectionOwner() = default;
  // Lays the sections out again after one changed its height.
  virtual void resetSubViewsHeight() = 0;
  // A spec option of another product was chosen.
  virtual void refreshWithWareId(const std::string& wareId) = 0;
  // A section took itself off the page for good (recommendations without
  // goods); a later reload must not place it again.
  virtual void sectionDidLeave(const ui::View& section) { (void)section; }

  // The owner of the screen that contains `section`, when it is one.
  static std::shared_ptr<WareSectionOwner> of(const ui::View& section);
};

}  // namespace mirevo
