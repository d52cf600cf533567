#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/Announcements.h"

namespace mirevo::testing {

// The passing messages the screen shows while it lives (a failure or
// finished look, a toast), a text each as it shows: "取消成功", or title and
// detail "修改支付方式失败: 该地址不支持在线支付". Such a message has gone by
// the time the application comes to rest; its record stays. Main thread only.
class PassingMessages {
 public:
  PassingMessages() {
    ui::Announcements::shared().setListener([this](const std::string& line) {
      constexpr std::string_view kToast = "toast: ";
      if (line.rfind(kToast, 0) == 0) shown_.push_back(line.substr(kToast.size()));
    });
  }
  ~PassingMessages() { ui::Announcements::shared().setListener(nullptr); }
  PassingMessages(const PassingMessages&) = delete;
  PassingMessages& operator=(const PassingMessages&) = delete;

  // The messages shown since the recorder began or was last taken from.
  std::vector<std::string> take() { return std::exchange(shown_, {}); }

 private:
  std::vector<std::string> shown_;
};

}  // namespace mirevo::testing
