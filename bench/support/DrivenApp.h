#pragma once

// The real program started by a bench and driven by its automation lines, headless or in a window on the bench's
// display, against its embedded stand-in or a service apart. $YUMBORA_BENCH_PROGRAM names another build of the
// program to measure (a base beside a change).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/support/PipedChild.h"

namespace yumbora::bench {

using Child = PipedChild;

struct AppStart {
  std::filesystem::path dataFolder;
  // In a window on the display the bench was started under, as `make run` shows it; else headless.
  bool windowed = false;
  // The service apart that stands in for every outside service too; empty: the program's embedded stand-in.
  std::string service;
};

// The program measured.
std::string appProgram();

// The program started with its automation lines on pipes; a child with pid -1 when it could not be.
Child startApp(const AppStart& start);

// Sends one line and waits for its one answer line; nothing when the program went away.
std::optional<std::string> answerTo(const Child& child, const std::string& line);
// True when an answer came and it did not say "ok":false.
bool ask(const Child& child, const std::string& line);
// A tap some view took.
bool taken(const Child& child, const std::string& line);

bool waitFor(const Child& child, const std::string& identifier, int timeoutSeconds = 30);
bool waitForText(const Child& child, const std::string& text, int timeoutSeconds = 30);
bool waitGone(const Child& child, const std::string& identifier);
bool tap(const Child& child, const std::string& identifier);
bool tapText(const Child& child, const std::string& text);
// Focuses a field, types, and touches outside so the keyboard goes away.
bool typeInto(const Child& child, const std::string& identifier, const std::string& text);
// Until nothing is under way (requests, pictures, tasks, animations, redraws).
bool settle(const Child& child);
bool openPage(const Child& child, const std::string& page);
// Scrolls the list holding `identifier` by `dy` points: whether it moved, nothing when the line failed.
std::optional<bool> scrollBy(const Child& child, const std::string& identifier, int dy);
// Scrolls what is under the window point (x, y) by `dy` points, as a wheel there does (no element is looked for):
// whether it moved, nothing when the line failed.
std::optional<bool> scrollAt(const Child& child, int x, int y, int dy);
// A line answered once the main loop took another turn (running only what fell due), so the window has presented
// what the line before it drew.
bool nextTurn(const Child& child);
// By `dy` a step until it moves no further, then settled.
bool scrollToTheEnd(const Child& child, const std::string& identifier, int dy);
// Scrolls the list holding `inside` until the element `identifier` stands clear of the screen's bars (rows are
// built as they come near the view, so one far away is found by scrolling on).
bool reveal(const Child& child, const std::string& identifier, const std::string& inside);

// Quits the program, waits for it to end and returns its peak resident memory in megabytes.
double finish(Child& child);

// A fresh folder under the temporary folder whose name starts with `prefix`.
std::filesystem::path freshFolder(const std::string& prefix);

}  // namespace yumbora::bench
