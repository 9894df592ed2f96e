/*
 * Starts the program on a pair of pipes and turns each action of a bench into one JSON line
 * answered by one line. Every exchange goes through answerTo; ask, taken and the scroll calls read
 * its answer in their own way, and scrollToTheEnd and reveal loop over those. Answers belong to
 * lines by order alone, so one caller at a time may use a child. startApp comes first and finish
 * last, and finish ends the process and frees its pipes.
 */
#include "bench/support/DrivenApp.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/foundation/Json.h"

namespace yumbora::bench {

namespace fs = std::filesystem;

std::string appProgram() {
  // A variable that is set but empty counts as not set.
  const char* other = std::getenv("YUMBORA_BENCH_PROGRAM");
  return other && *other ? other : YUMBORA_APP_PROGRAM;
}

Child startApp(const AppStart& start) {
  std::vector<std::string> arguments = {appProgram()};
  if (!start.windowed) arguments.push_back("--headless");
  for (const std::string flag : {"--automation", "--data-dir"}) arguments.push_back(flag);
  arguments.push_back(start.dataFolder.string());
  if (!start.service.empty())
    for (const char* flag : {"--service", "--payment-service", "--push-service", "--remote-config", "--store-lookup",
                             "--sign-in-service", "--geocoder"})
      arguments.insert(arguments.end(), {flag, start.service});
  return startPiped(std::move(arguments), /*quietErrors=*/true);
}

std::optional<std::string> answerTo(const Child& child, const std::string& line) {
  const std::string withBreak = line + "\n";
  if (write(child.input, withBreak.data(), withBreak.size()) != ssize_t(withBreak.size())) return std::nullopt;
  std::string answer;
  char c = 0;
  // Read a byte at a time, so nothing past the line break is taken from the pipe and lost to the
  // next call. Output that ends before a line break is no answer, even when part of one came.
  while (read(child.output, &c, 1) == 1) {
    if (c == '\n') return answer;
    answer += c;
  }
  return std::nullopt;
}

bool ask(const Child& child, const std::string& line) {
  auto answer = answerTo(child, line);
  // The answer is searched as text, not parsed, so an answer without an "ok" field counts as a
  // success.
  return answer && answer->find(R"("ok":false)") == std::string::npos;
}

bool taken(const Child& child, const std::string& line) {
  auto answer = answerTo(child, line);
  // Stricter than ask: an answer that does not say the touch was handled is false here, though ask
  // would accept it.
  return answer && answer->find(R"("handled":true)") != std::string::npos;
}

bool waitFor(const Child& child, const std::string& identifier, int timeoutSeconds) {
  // The program does the timing; answerTo's read has no limit of its own. Identifiers and texts go
  // into the JSON unescaped, here and in the calls below, so they may hold no quote or backslash.
  return ask(child, R"({"command":"wait","identifier":")" + identifier + R"(","timeout":)" +
                        std::to_string(timeoutSeconds) + "}");
}

bool waitForText(const Child& child, const std::string& text, int timeoutSeconds) {
  return ask(child, R"({"command":"wait","text":")" + text + R"(","timeout":)" + std::to_string(timeoutSeconds) + "}");
}

bool waitGone(const Child& child, const std::string& identifier) {
  return ask(child, R"({"command":"wait","identifier":")" + identifier + R"(","gone":true,"timeout":30})");
}

bool tap(const Child& child, const std::string& identifier) {
  return taken(child, R"({"command":"tap","identifier":")" + identifier + R"("})");
}

bool tapText(const Child& child, const std::string& text) {
  return taken(child, R"({"command":"tap","text":")" + text + R"("})");
}

bool typeInto(const Child& child, const std::string& identifier, const std::string& text) {
  bool typed = tap(child, identifier) && ask(child, R"({"command":"type","text":")" + text + R"("})");
  // Sent even when the typing failed, and its answer is left out of the result, which tells only
  // whether the text went in.
  ask(child, R"({"command":"tap","x":4,"y":60})");
  return typed;
}

bool settle(const Child& child) { return ask(child, R"({"command":"settle"})"); }

bool openPage(const Child& child, const std::string& page) {
  return ask(child, R"({"command":"open-page","page":")" + page + R"("})");
}

std::optional<bool> scrollBy(const Child& child, const std::string& identifier, int dy) {
  auto answer =
      answerTo(child, R"({"command":"scroll","identifier":")" + identifier + R"(","dy":)" + std::to_string(dy) + "}");
  if (!answer || answer->find(R"("ok":false)") != std::string::npos) return std::nullopt;
  // False is a line that worked but moved nothing, which scrollToTheEnd takes for the end of the
  // list; nothing at all means failure.
  return answer->find(R"("moved":true)") != std::string::npos;
}

std::optional<bool> scrollAt(const Child& child, int x, int y, int dy) {
  auto answer = answerTo(child, R"({"command":"scroll","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) +
                                    R"(,"dy":)" + std::to_string(dy) + "}");
  if (!answer || answer->find(R"("ok":false)") != std::string::npos) return std::nullopt;
  return answer->find(R"("moved":true)") != std::string::npos;
}

bool nextTurn(const Child& child) { return ask(child, R"({"command":"advance","seconds":0})"); }

bool scrollToTheEnd(const Child& child, const std::string& identifier, int dy) {
  // The cap ends a list that never stops moving: at 400 points a step it allows 8,000,000 points.
  for (int steps = 0; steps < 20000; ++steps) {
    const auto moved = scrollBy(child, identifier, dy);
    if (!moved) return false;
    if (!*moved) return settle(child);
  }
  return false;
}

// Each round settles, finds the element and scrolls to bring its middle to 400, taking anything
// between 250 and 520. An element at y 700 and 40 high has its middle at 720, so the list scrolls
// by 320 and the next round finds it at 400.
bool reveal(const Child& child, const std::string& identifier, const std::string& inside) {
  using platform::foundation::Json;
  constexpr double kWindowHeight = 844;
  bool moved = true;
  auto scroll = [&](double dy) {
    const auto answer = scrollBy(child, inside, static_cast<int>(dy));
    moved = answer.value_or(false);
    return answer.has_value();
  };
  for (int step = 0; step < 40; ++step) {
    if (!settle(child)) return false;
    auto answer = answerTo(child, R"({"command":"find","identifier":")" + identifier + R"("})");
    // Parsing is told not to throw: a broken answer gives a value that is no object and counts as
    // not found, as a missing answer does.
    const Json found = answer ? Json::parse(*answer, nullptr, false) : Json();
    if (!found.is_object() || found.value("found", false) != true) {
      // Looks only further down the list, at most 40 rounds of 250 points, 10,000 in all. This is
      // why itemWithAddOns goes back to the top before it calls reveal.
      if (!scroll(250)) return false;
      continue;
    }
    const Json& frame = found["frame"];
    const double top = frame.value("y", 0.0), height = frame.value("height", 0.0);
    const double middle = top + height / 2;
    if (middle > 250 && middle < 520) return true;
    if (!scroll(middle - 400)) return false;
    // Near either end of the list the element cannot reach the middle band; once nothing moves,
    // lying wholly inside the window is enough.
    if (!moved) return top >= 0 && top + height <= kWindowHeight;
  }
  return false;
}

double finish(Child& child) {
  // Also makes a second call harmless, since the child is reset to pid -1 below.
  if (child.pid < 0) return 0;
  ask(child, R"({"command":"quit"})");
  close(child.input);
  close(child.output);
  int status = 0;
  rusage usage{};
  // wait4 reaps the child as waitpid would and also gives the usage of that one child.
  wait4(child.pid, &status, 0, &usage);
  child = {};
  // Linux counts ru_maxrss in kilobytes, so 204800 becomes 200.
  return double(usage.ru_maxrss) / 1024.0;
}

fs::path freshFolder(const std::string& prefix) {
  std::random_device random;
  auto folder = fs::temp_directory_path() / (prefix + std::to_string(random()));
  // Nothing here removes the folder again; that is left to the caller.
  fs::create_directories(folder);
  return folder;
}

}  // namespace yumbora::bench
