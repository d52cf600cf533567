// Types 40,000 characters into a field through the driver, a key each as the
// terminal's `type` does, beside 20,000 of the same: a key's cost should not
// grow with the text already in the field, so the figure stays near 2.
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/InterleavedRatio.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace mirevo;

// `keys` keys of Chinese, Latin letters, digits and an emoji family (one key
// of several characters joined), so the text holds sequences of every length.
std::string textOfKeys(size_t keys) {
  static const std::string pattern[] = {"苹", "果", "a", "7", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "鲜"};
  std::string text;
  for (size_t i = 0; i < keys; ++i) text += pattern[i % std::size(pattern)];
  return text;
}

}  // namespace

int main() {
  ui::Screen::main().setForTesting({320, 568}, 2);
  auto window = std::make_shared<ui::Window>();
  auto root = std::make_shared<ui::ViewController>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  auto field = std::make_shared<ui::TextField>(ui::Rect{20, 100, 280, 29});
  root->view()->addSubview(field);
  ui::Driver driver;
  driver.settle();

  const std::string shorter = textOfKeys(20000);
  const std::string longer = textOfKeys(40000);
  int status = 0;
  const auto typeInto = [&](const std::string& text) {
    if (!driver.type(field, text) || field->text() != text) status = 1;
  };
  const auto emptyField = [&] { field->setText({}); };

  bench::Comparison comparison{"type-40k-over-20k", "40,000 keys", "20,000 keys",
                               [&] { typeInto(longer); }, [&] { typeInto(shorter); }};
  comparison.beforeSubject = emptyField;
  comparison.beforeReference = emptyField;
  comparison.rounds = 11;
  comparison.runsPerRound = 3;
  comparison.warmUpRuns = 1;
  bench::report(comparison);
  if (status != 0) std::fprintf(stderr, "type-40k-over-20k: a field did not hold what was typed\n");
  return status;
}
