#pragma once

#include <functional>
#include <string>

namespace mirevo::ui {

// Tells whoever reads the screen as text (the terminal driver) of what comes
// and goes by itself, one line each as it shows: a passing message ("toast:
// 验证码输入有误") and an alert or action sheet as it comes to the front
// ("alert: 是否删除该商品 [确定|取消]"), so a message that lasts a second is
// not missed between two dumps. Main thread only; with no listener nothing
// is told.
class Announcements {
 public:
  static Announcements& shared();

  void setListener(std::function<void(const std::string& line)> listener) { listener_ = std::move(listener); }
  void announce(const std::string& line) const {
    if (listener_) listener_(line);
  }

 private:
  std::function<void(const std::string&)> listener_;
};

}  // namespace mirevo::ui
