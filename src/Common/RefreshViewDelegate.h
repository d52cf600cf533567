#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace mirevo {

// What a pull-to-refresh view does as its control moves it through its
// states: idle, "can engage" (pulled past the threshold), refreshing.
class RefreshViewDelegate {
 public:
  virtual ~RefreshViewDelegate() = default;
  // Lays the parts out again for a new frame.
  virtual void resetLayoutSubViews() = 0;
  virtual void canEngageRefresh() = 0;
  virtual void didDisengageRefresh() = 0;
  virtual void startRefreshing() = 0;
  virtual void finishRefreshing() = 0;
};

// The refresh view classes a control can make, by class name. The three
// built-in ones are always there; a screen may add its own.
class RefreshViewClasses {
 public:
  using Maker = std::function<std::shared_ptr<ui::View>(const ui::Rect& frame)>;

  // Registers (or replaces) a class. The maker's views must implement
  // RefreshViewDelegate.
  static void registerClass(const std::string& name, Maker maker);
  static bool isRegistered(const std::string& name);
  // A view of that class, or none for a name no class is registered under.
  static std::shared_ptr<ui::View> make(const std::string& name, const ui::Rect& frame);
};

}  // namespace mirevo
