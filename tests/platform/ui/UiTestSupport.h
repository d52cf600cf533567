#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Driver.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace mirevo::ui::testing {

// A controller that writes down its appearance callbacks.
class RecordingController : public ViewController {
 public:
  RecordingController(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void viewDidLoad() override { log_->push_back(name_ + ".didLoad"); }
  void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
  void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
  void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
  void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A key window on a 320 x 568 screen, with a plain root view to put views
// on, and a driver.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::main().setForTesting({320, 568}, 2);
    window = std::make_shared<Window>();
    root = std::make_shared<ViewController>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    driver.settle();
  }
  std::shared_ptr<View> rootView() { return root->view(); }

  std::shared_ptr<Window> window;
  std::shared_ptr<ViewController> root;
  Driver driver;
};

// The bundle's name of the picture a view shows; empty when it shows none.
inline std::string picture(const std::shared_ptr<ImageView>& view) {
  return view && view->image() ? view->image()->name() : "";
}

}  // namespace mirevo::ui::testing
