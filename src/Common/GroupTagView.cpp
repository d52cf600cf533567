/*
 * Builds a tag as a plain container holding a clear rounded back view and a white-bordered label,
 * and forwards taps on the label to a weakly held delegate with the label's text.
 */
#include "Common/GroupTagView.h"

#include "platform/sys/Log.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace mirevo {

std::shared_ptr<GroupTagView> GroupTagView::initWithText(const std::string& text, const ui::Color& color) {
  auto tag = std::make_shared<GroupTagView>(ui::Rect{});
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 0, 10});
  label->setTextColor(color);
  label->setBackgroundColor(ui::Color::clearColor());
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFont(kFontSize));
  label->setText(text);
  // Fitted to the text, then widened by 12 (6 on each side of the centred text) and made kHeight
  // high; the container is 5 wider than the label and keeps its zero origin.
  label->sizeToFit();
  label->setFrame({0, 0, label->width() + 12, kHeight});
  label->layer().borderColor = ui::Color::whiteColor();
  label->layer().borderWidth = 0.5;
  label->layer().cornerRadius = 5;
  const ui::Rect frame = tag->frame();
  tag->setFrame({frame.minX(), frame.minY(), label->width() + 5, label->height()});

  auto back = std::make_shared<ui::View>(ui::Rect{0, 0, tag->width(), kHeight});
  back->setBackgroundColor(ui::Color::clearColor());
  back->layer().cornerRadius = 4;
  tag->addSubview(back);
  // The label must accept touches for its tap recognizer to fire; the recognizer's target is the
  // tag, not the label.
  label->userInteractionEnabled = true;
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(tag, &GroupTagView::labelTapEvent);
  label->addGestureRecognizer(tap);
  tag->addSubview(label);
  tag->label_ = label;
  return tag;
}

void GroupTagView::labelTapEvent() {
  // If the delegate is gone the tap is only logged.
  if (auto listener = delegate.lock()) listener->tagTapEvents(label_->text());
  sys::Log::debug("GroupTagView", label_->text() + " " + std::to_string(label_->tag));
}

}  // namespace mirevo
