#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Classes/App/StatisticsHooks.h"
#include "platform/sys/OperationQueue.h"
#include "platform/ui/View.h"

namespace mirevo {

// The base of the views that record clicks (banners, login panels, the
// cart bar): the same click record as a screen's, named after the view's
// class, handed over on the view's own queue.
class BaseUIView : public ui::View {
 public:
  explicit BaseUIView(const ui::Rect& frame = {});
  ~BaseUIView() override;

  void uploadClick(const ClickArguments& arguments);

  std::string getNowTimeStamp() const { return nowTimeStamp(); }
  std::string getCurrentClassName() const { return className(); }

 private:
  // The queue belongs to the view from its creation; its thread starts with
  // the first record, since most views of a list never record one.
  sys::OperationQueue& requestDataQueue();
  std::once_flag queueOnce_;
  std::unique_ptr<sys::OperationQueue> requestDataQueue_;
};

}  // namespace mirevo
