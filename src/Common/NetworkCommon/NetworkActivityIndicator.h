#pragma once

namespace mirevo {

// The status bar's network-activity indicator, shown while any owner has a
// request running. Owners are told apart by identity. Main thread only.
class NetworkActivityIndicator {
 public:
  static void setBusy(const void* owner, bool busy);
};

}  // namespace mirevo
