// What of a server's phone text may be dialled: its first run of dialable
// characters, and only when that run holds a real number.
#include "Common/PhoneNumber.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

TEST(PhoneNumber, OnlyTheFirstRunOfDialableCharactersIsCalled) {
  struct Case {
    const char* shown;
    const char* dialled;  // "" when nothing is offered for a call
  };
  const Case cases[] = {
      {"400-898-6666", "400-898-6666"},
      // A word ends the number: the extension is never joined to it.
      {"400-898-6666 转 2", "400-898-6666"},
      {"客服 400-898-6666 转 2", "400-898-6666"},
      // Blanks and parentheses inside the run are dropped.
      {"010 6512 3456", "01065123456"},
      {"(010)6512-3456", "0106512-3456"},
      {"+86 138 0013 8000", "+8613800138000"},
      // Any other character ends it too.
      {"+86 10 6500;1", "+86106500"},
      {"电话:010 6505;1234", "0106505"},
      {"400-898-6666/6667", "400-898-6666"},
      // A first run of fewer than three digits offers no call, even with a
      // number further on.
      {"110", "110"},
      {"12", ""},
      {"1 转 400-898-6666", ""},
      {"+-", ""},
      {"客服电话", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dialableCharacters(c.shown), c.dialled) << c.shown;
}

}  // namespace
}  // namespace mirevo
