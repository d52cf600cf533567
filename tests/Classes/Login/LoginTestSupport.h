#pragma once

#include <functional>
#include <string>

#include "Common/WaitDialog.h"
#include "platform/sys/NotificationCenter.h"
#include "platform/ui/ProgressOverlay.h"

namespace mirevo::testing {

// Counts the posts of one notification, running `atPost` at each.
class Heard {
 public:
  explicit Heard(const std::string& name, std::function<void()> atPost = {})
      : observer_(sys::NotificationCenter::defaultCenter(),
                  sys::NotificationCenter::defaultCenter().addObserver(name, [this, atPost](const sys::Notification&) {
                    ++count;
                    if (atPost) atPost();
                  })) {}
  int count = 0;

 private:
  sys::ScopedObserver observer_;
};

// Whether the shared dialog shows its loading look.
inline bool loadingShown() {
  const auto& overlay = WaitDialog::sharedWaitDialog().HUDialog();
  return overlay && overlay->window() && overlay->mode() == ui::ProgressOverlayMode::Indeterminate;
}

}  // namespace mirevo::testing
