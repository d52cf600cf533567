#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "tests/monkey/MonkeyRandom.h"
#include "tests/monkey/WalkChecks.h"

namespace mirevo::testing {

// One thing a user or the device can do now.
struct MonkeyAction {
  // `source`: what it acts on, for the once-per-tap check; without one, the
  // action's own text names it.
  MonkeyAction(std::string text, double weight, std::function<void()> perform, ActionSource source = {})
      : text(std::move(text)), weight(weight), perform(std::move(perform)), source(std::move(source)) {
    if (this->source.view.expired() && this->source.part.empty()) this->source.part = this->text;
  }

  // How it reads in a walk's list, close to the prompt's commands.
  std::string text;
  double weight = 1;
  std::function<void()> perform;
  ActionSource source;
  // How often the action taps its source.
  int taps = 1;
};

// What the chooser needs of the walk: the driver, the shown stack, the
// walk's chance and a way to let the application come to rest inside a
// macro (false once the walk has failed).
struct MonkeyScene {
  ui::Driver& driver;
  MonkeyRandom& random;
  std::function<std::shared_ptr<ui::NavigationController>()> shownStack;
  std::function<std::shared_ptr<ui::ViewController>()> frontmost;
  std::function<bool()> comeToRest;
  size_t step = 0;
  // Early in a walk a sign-in is likelier, so walks reach what needs one.
  double signInBias = 1;
};

// The actions open to the user on the frontmost screen (buttons, image
// buttons, tapped views, rows, grid items, fields, scroll views, pickers,
// alert buttons, back, tabs, web links), to the device (network, background,
// location, push, token, time) and the console's ways in (open, store, about,
// mine, login). Weighted so walks go deep: adding, the cart, checkout and
// paying are favoured over leaving.
std::vector<MonkeyAction> availableActions(MonkeyScene& scene);

// The texts typed into fields, from short to long, with the sample account's
// phone, SMS code and maker account while a login form shows.
std::vector<std::string> typedInputs(bool loginFormShown);

// Whether a control's text or picture marks it as one that moves a purchase
// on (add, cart, checkout, submit, pay).
bool leadsDeeper(const std::string& label);

}  // namespace mirevo::testing
