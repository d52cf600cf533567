#pragma once

#include <memory>
#include <string>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace mirevo::refresh_looks {

// What the refresh views share: their grey, the prompt's colour and font,
// the spinner, and the arrow's quarter-second turns.
inline constexpr const char* kPromptColor = "#686868";
inline constexpr const char* kSpinnerColor = "#c64e7f";
inline constexpr double kTurnDuration = 0.25;
inline constexpr double kSpinnerSide = 35;

ui::Color background();
std::shared_ptr<ui::Label> makePromptLabel();
std::shared_ptr<ui::ActivityIndicatorView> makeSpinner();
void setPrompt(ui::Label& label, const std::string& text);
// Turns the view to `radians` (0 upright) over a quarter second.
void turn(const std::shared_ptr<ui::View>& view, double radians);

}  // namespace mirevo::refresh_looks
