/*
 * Checks how ConsolePrinter keeps each line whole when prompts, replies, reports and log lines
 * interleave. Each case drives the printer through a fixed series of calls, with both of its
 * streams writing into one shared buffer, and compares the full text. Across the cases, text that
 * arrives while the prompt waits first breaks the prompt's line and then redraws the prompt. Text
 * that arrives while a line runs only breaks a line that was left open. A last test logs from a
 * second thread while the main thread prints, and checks that no two lines share a line of output.
 */
#include "ConsolePrinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mirevo::testing {
namespace {

using console::ConsolePrinter;

// The terminal: what the printer writes on both of its streams, and what the
// terminal echoes of a typed line.
struct Terminal {
  // Both of the printer's streams write here, so the text comes out in the same order a terminal
  // would show it.
  std::ostringstream shown;
  // Acts as the terminal's own echo of a typed line. It moves the cursor to a new line without the
  // printer writing anything.
  void echo(const std::string& typed) { shown << typed << '\n'; }
};

// One printer session: the echo setting given to the constructor, the calls to make, and the exact
// text expected.
struct PrintCase {
  const char* name;
  bool inputEchoes;
  std::function<void(ConsolePrinter&, Terminal&)> print;
  const char* shown;
};

// Lets a failing case show its name instead of the raw bytes of its fields.
void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

class PrintingLines : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrintingLines, KeepsEveryLineWhole) {
  Terminal terminal;
  // Both streams get the same buffer, so log text and reply text can be checked against each other
  // in one string.
  ConsolePrinter printer(terminal.shown, terminal.shown, GetParam().inputEchoes);
  GetParam().print(printer, terminal);
  EXPECT_EQ(terminal.shown.str(), GetParam().shown);
}

// The test names come from each case's name, so those names must stay unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, PrintingLines,
                         ::testing::Values(PrintCase{"PipedReplyFollowsThePrompt", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       // Nothing is echoed here, so the prompt's line is
                                                       // still open and the report follows straight after
                                                       // "> ".
                                                       p.lineStarts();
                                                       p.report("tap: Button \"确认\"");
                                                       p.reply("ok");
                                                       p.showPrompt();
                                                     },
                                                     "> tap: Button \"确认\"\nok\n> "},
                                           PrintCase{"LogWhileThePromptWaits", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       // The prompt's line is broken, the log is written,
                                                       // and "> " is drawn again so typing can carry on
                                                       // after it.
                                                       p.log("[error] net: timed out");
                                                     },
                                                     "> \n[error] net: timed out\n> "},
                                           PrintCase{"LogWhileAPipedLineRuns", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       p.lineStarts();
                                                       // A line is running but nothing has been printed
                                                       // yet. The log breaks the open line, no prompt is
                                                       // redrawn, and the reply goes on a line of its own.
                                                       p.log("[info] cart: 3");
                                                       p.reply("ok");
                                                     },
                                                     "> \n[info] cart: 3\nok\n"},
                                           PrintCase{"LogBetweenTheLinesOfAReply", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       p.lineStarts();
                                                       p.reply("ok");
                                                       // The reply's newline left the cursor at the start
                                                       // of a line, so no break comes before the log.
                                                       p.log("[info] cart: 3");
                                                       p.reply("ok");
                                                     },
                                                     "> ok\n[info] cart: 3\nok\n"},
                                           PrintCase{"LogWhileATypedLineRuns", true,
                                                     [](ConsolePrinter& p, Terminal& t) {
                                                       p.showPrompt();
                                                       t.echo("tap 确认");
                                                       // The echo already ended the line, so with echo on
                                                       // the log is not preceded by an empty line.
                                                       p.lineStarts();
                                                       p.log("[info] cart: 3");
                                                       p.reply("ok");
                                                     },
                                                     "> tap 确认\n[info] cart: 3\nok\n"},
                                           PrintCase{
                                               "ReportWhileThePromptWaits", false,
                                               [](ConsolePrinter& p, Terminal&) {
                                                 p.showPrompt();
                                                 // A report that arrives while the prompt waits works
                                                 // like a log: the line is broken and the prompt is
                                                 // redrawn. The log after it repeats the same steps,
                                                 // which is why "> " appears three times.
                                                 p.report("toast: 验证码输入有误");
                                                 p.log("[info] cart: 3");
                                               },
                                               "> \ntoast: 验证码输入有误\n> \n[info] cart: 3\n> "},
                                           PrintCase{"EmptyReplyPrintsNothing", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       p.lineStarts();
                                                       // An empty reply writes no text and no newline, so
                                                       // the next prompt lands on the same line: "> > ".
                                                       p.reply("");
                                                       p.showPrompt();
                                                     },
                                                     "> > "},
                                           // Text from anywhere (a page's title, a server's
                                           // message, a log line) never drives the terminal.
                                           PrintCase{"ControlsInAReplyAreEscapedItsLinesKept", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       p.lineStarts();
                                                       p.reply("title=\x1B[2J\a\nlink=\xC2\x9B" "31m\xE2\x80\xAE" "ok\n");
                                                     },
                                                     "> title=\\x1B[2J\\x07\nlink=\\u009B31m\\u202Eok\n"},
                                           PrintCase{"ALineBreakInAReportStaysInItsLine", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       // In a report the newline is escaped as well, so the
                                                       // "fake> " text stays inside the toast's line.
                                                       p.report("toast: \x1B]0;x\a\nfake> ");
                                                     },
                                                     "> \ntoast: \\x1B]0;x\\x07\\nfake> \n> "},
                                           PrintCase{"ControlsInALogLineAreEscaped", false,
                                                     [](ConsolePrinter& p, Terminal&) {
                                                       p.showPrompt();
                                                       // The carriage return is escaped too, so the log
                                                       // text cannot jump back over its own line.
                                                       p.log("[error] net: \x1B[31m\xE2\x81\xA6\r");
                                                     },
                                                     "> \n[error] net: \\x1B[31m\\u2066\\r\n> "}),
                         [](const auto& info) { return std::string(info.param.name); });

// The log writes from any thread while the main loop prints: every line
// reaches the terminal whole.
TEST(ConsolePrinter, LinesFromTwoThreadsNeverShareALine) {
  constexpr int kLines = 3000;
  Terminal terminal;
  ConsolePrinter printer(terminal.shown, terminal.shown, false);
  std::thread logging([&] {
    // This thread logs while the loop below prints, so the two threads compete for the shared
    // buffer.
    for (int i = 0; i < kLines; ++i) printer.log("[info] queue: line " + std::to_string(i));
  });
  for (int i = 0; i < kLines; ++i) {
    printer.showPrompt();
    printer.lineStarts();
    // Each reply has two lines, so a log can only fit in between them at a line boundary.
    printer.reply("first " + std::to_string(i) + "\nsecond " + std::to_string(i));
  }
  logging.join();

  std::istringstream lines(terminal.shown.str());
  int logLines = 0;
  for (std::string line; std::getline(lines, line);) {
    // A prompt may begin the same line as the reply that follows it, so only a prompt at the start
    // is removed.
    if (line.starts_with("> ")) line.erase(0, 2);
    const bool whole = line.empty() || line.starts_with("[info] queue: line ") ||
                       line.starts_with("first ") || line.starts_with("second ");
    EXPECT_TRUE(whole) << line;
    // A '[' after the first character means a log line was written into the middle of another
    // line.
    EXPECT_EQ(line.find('[', 1), std::string::npos) << line;
    EXPECT_EQ(line.find("> "), std::string::npos) << line;
    logLines += line.starts_with("[info]") ? 1 : 0;
  }
  // Every log call must show up as exactly one line, with none lost or merged.
  EXPECT_EQ(logLines, kLines);
}

}  // namespace
}  // namespace mirevo::testing
