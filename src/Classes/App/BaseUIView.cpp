/*
 * Click records for plain views: a click builds the same record a screen's does, named after the
 * view's class, and hands it over on a queue the view creates at its first record.
 */
#include "Classes/App/BaseUIView.h"

namespace mirevo {

BaseUIView::BaseUIView(const ui::Rect& frame) : ui::View(frame) {}
BaseUIView::~BaseUIView() = default;

sys::OperationQueue& BaseUIView::requestDataQueue() {
  std::call_once(queueOnce_, [this] {
    requestDataQueue_ = std::make_unique<sys::OperationQueue>("com.mirevo.view." + className());
  });
  return *requestDataQueue_;
}

void BaseUIView::uploadClick(const ClickArguments& arguments) {
  handOverRecord(&requestDataQueue(), kClickRecord,
                 clickRecord(nowTimeStamp(), currentRecordUid(), RecordPositions::current(),
                             className(), arguments));
}

}  // namespace mirevo
