#pragma once

#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace mirevo {

// A ware's name followed by its advertising words, the words in red.
class QZWareTitleLabel : public ui::Label {
 public:
  static constexpr const char* kAdWordsColor = "#f43d40";

  using ui::Label::Label;

  static std::shared_ptr<QZWareTitleLabel> titleLabel();
  static std::shared_ptr<QZWareTitleLabel> titleLabelWithWareName(const std::string& wareName,
                                                                  const std::string& adWords);
  // Each part only when it is a non-empty text.
  void setTextWithWareName(const std::string& wareName, const std::string& adWords);
};

}  // namespace mirevo
