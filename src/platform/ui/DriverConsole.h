#pragma once

#include <string>
#include <vector>

#include "platform/ui/Driver.h"

namespace mirevo::ui {

// Commands for the terminal driver of the application, one a line:
//   dump                      the screen as text
//   tap <text>|#<tag>|@<name> tap what shows the text, has the tag or the
//                             accessibility name
//   tap %<image> [n]          tap the n-th (from 0) visible view showing the
//                             picture (image-only buttons)
//   type <#tag|@name> <text>  type into a field
//   return                    the return key of the field being edited
//   back                      the navigation bar's back button
//   tab <index|title>         switch tab
//   alert <button>            tap a button of the alert in front
//   row <section> <row>       select a row of the first visible table
//   item <section> <item>     select an item of the first visible grid
//   drag <target> <dx> <dy>   drag a view (text, #tag, @name or %image) by a
//                             distance from its centre
//   swipe <section> <row>     swipe a row of the first visible table to
//                             open its delete button
//   pick <column> <row>       spin a column of the first visible picker
//   pan <dx> <dy>             drag the first visible map by a distance
//   compose <#tag|@name> <text> compose marked text in a field (an input
//                             method's text in the making)
//   keyboard <language>       switch the keyboard (zh-Hans, en-US, emoji)
//   scroll <dx> <dy>          drag the content of the first visible scroll
//                             view a finger can reach
//   advance <seconds>         let time pass (up to 30 days)
//   background                the application goes to the background
//   active                    it comes back and becomes active
//   token <hex>               the platform hands over a push token
//   push <json>               a remote notification arrives
//   crash <signal>            a real fault: segv, abrt, fpe, bus, ill, pipe
//                             or exception
//   locate <position|fail|clear> the device's positioning: a fix at
//                             "<lat>,<lon>", a failure, or nothing known
//   network wifi|cell|off     the network the device is on (the watcher of
//                             the interfaces stops once this is used)
//   help
// Each answers with text: the dump, "ok", or what went wrong; a command
// missing its argument answers with its usage line. Blanks around a command
// do not count.
class DriverConsole {
 public:
  explicit DriverConsole(Driver& driver) : driver_(driver) {}
  std::string run(const std::string& line);

  // The usage line of every command, each once, as `help` lists them.
  static std::vector<std::string> usages();

 private:
  std::shared_ptr<View> target(const std::string& wanted) const;
  Driver& driver_;
};

}  // namespace mirevo::ui
