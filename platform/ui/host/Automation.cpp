#include "platform/ui/host/Automation.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "platform/foundation/JsonText.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/ScreenAudit.h"
#include "platform/ui/remote/RemoteImage.h"
#include "platform/ui/remote/RemoteImageLoader.h"
#include "platform/ui/views/ScrollView.h"

namespace platform::ui {

namespace {

using platform::foundation::Json;

// A command that can't be carried out; its text is the answer's "error".
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

double number(const Json& request, const char* key, std::optional<double> fallback = {}) {
  auto it = request.find(key);
  if (it == request.end() || it->is_null()) {
    if (fallback) return *fallback;
    throw CommandError(std::string("Missing \"") + key + "\".");
  }
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw CommandError(std::string("\"") + key + "\" must be a number.");
  return it->get<double>();
}

// A whole number from 0 to `maximum`, checked before it is converted.
std::size_t wholeNumber(const Json& request, const char* key, double fallback, double maximum) {
  const double value = number(request, key, fallback);
  if (value < 0 || value > maximum || value != std::floor(value))
    throw CommandError(std::string("\"") + key + "\" must be a whole number from 0.");
  return std::size_t(value);
}

// Seconds from 0 to a year, so the run loop's clock can hold them.
constexpr double kLongestAdvanceSeconds = 365.0 * 24 * 60 * 60;

void advanceSeconds(TestHost& host, double seconds) {
  host.advance(std::chrono::duration_cast<platform::foundation::Duration>(std::chrono::duration<double>(seconds)));
}

std::string text(const Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end()) throw CommandError(std::string("Missing \"") + key + "\".");
  if (!it->is_string()) throw CommandError(std::string("\"") + key + "\" must be a text.");
  return it->get<std::string>();
}

Point point(const Json& value, const char* key) {
  if (!value.is_object()) throw CommandError(std::string("\"") + key + "\" must be an object with \"x\" and \"y\".");
  return {number(value, "x"), number(value, "y")};
}

Json frameJson(const Rect& r) {
  return Json{{"x", r.minX()}, {"y", r.minY()}, {"width", r.width()}, {"height", r.height()}};
}

bool hasSelector(const Json& request) {
  return request.contains("text") || request.contains("identifier") || request.contains("type");
}

// The element a request names by text, accessibility identifier or type (with an index); null if none matches.
Node* element(TestHost& host, const Json& request) {
  if (request.contains("text")) return host.findText(text(request, "text"));
  if (request.contains("identifier")) return host.findIdentifier(text(request, "identifier"));
  if (request.contains("type")) {
    // No window holds a billion elements of one type.
    const std::size_t index = wholeNumber(request, "index", 0, 1e9);
    return host.findType(text(request, "type"), index);
  }
  throw CommandError("Name an element by \"text\", \"identifier\" or \"type\".");
}

Node* requiredElement(TestHost& host, const Json& request) {
  Node* found = element(host, request);
  if (!found) throw CommandError("No element matches.");
  return found;
}

// The first scroll view in an element's subtree (an identifier usually sits on a wrapper around it), or null.
const Node* scrollViewIn(const Node* node) {
  if (dynamic_cast<const ScrollViewImpl*>(node->primitive())) return node;
  for (const auto& child : node->children())
    if (const Node* found = scrollViewIn(child.get())) return found;
  return nullptr;
}

// Remote pictures are fetched once their views are first laid out or drawn. A shot first lets those on their way
// arrive (within a few seconds of real time, whatever the host's clock), so it shows them rather than placeholders.
void settleWithPictures(TestHost& host) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  host.settle();
  while (remote::RemoteImageLoader::sharedPendingLoads() > 0 && Clock::now() < deadline) {
    platform::foundation::RunLoop::main().runUntil(
        [] { return remote::RemoteImageLoader::sharedPendingLoads() == 0; },
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    // Shows what arrived; the new layout may ask for more.
    host.settle();
  }
}

// Where a press goes down: the centre of the element named, else "x" and "y".
Point pressPoint(TestHost& host, const Json& request) {
  if (!hasSelector(request)) return Point{number(request, "x"), number(request, "y")};
  return requiredElement(host, request)->drawnFrame().center();
}

constexpr double kLongestHoldSeconds = 600;

// Moves the finger held down by "dx" and "dy" from where it went down (a slide), then lifts it.
bool releasePress(TestHost& host, const Json& request) {
  if (!host.isPressing()) return false;
  const Point offset{number(request, "dx", 0), number(request, "dy", 0)};
  const Point at = host.pressStart() + offset;
  if (offset.x != 0 || offset.y != 0) host.pressMove(at);
  return host.pressUp(at);
}

// No screen holds more floating bars than this.
constexpr std::size_t kMostFloatingBars = 16;

Json audit(TestHost& host, const Json& request) {
  AuditOptions options;
  if (auto bars = request.find("floatingBars"); bars != request.end()) {
    if (!bars->is_array() || bars->size() > kMostFloatingBars)
      throw CommandError("\"floatingBars\" must be a list of at most 16 identifiers.");
    for (const auto& bar : *bars) {
      if (!bar.is_string()) throw CommandError("\"floatingBars\" must be a list of identifiers.");
      options.floatingBars.push_back(bar.get<std::string>());
    }
  }
  // Pictures on their way are let in first, as for a shot: an empty frame then is a fault, not a wait.
  settleWithPictures(host);
  Json findings = Json::array();
  for (const AuditFinding& finding : auditScreen(host, options))
    findings.push_back(Json{{"kind", std::string(auditKindName(finding.kind))},
                            {"element", finding.element},
                            {"frame", frameJson(finding.frame)},
                            {"reason", finding.reason},
                            {"lowered", finding.lowered}});
  return findings;
}

Json run(TestHost& host, const std::string& command, const Json& request) {
  Json result = Json::object();
  if (command == "find") {
    Node* found = element(host, request);
    result["found"] = found != nullptr;
    if (found) {
      result["type"] = found->typeName();
      // Where it is drawn (after offsets and other transforms around it), which is where a tap reaches it.
      result["frame"] = frameJson(found->drawnFrame());
    }
  } else if (command == "tap") {
    if (!hasSelector(request)) {
      result["handled"] = host.tap(Point{number(request, "x"), number(request, "y")});
    } else {
      Node* named = requiredElement(host, request);
      // By text or identifier the tap lands on the matching view itself, also an imperative one.
      if (request.contains("text"))
        result["handled"] = host.tapText(text(request, "text"));
      else if (request.contains("identifier"))
        result["handled"] = host.tapIdentifier(text(request, "identifier"));
      else
        result["handled"] = host.tap(named);
    }
  } else if (command == "type") {
    result["handled"] = host.type(text(request, "text"));
  } else if (command == "clear") {
    result["handled"] = host.clearText();
  } else if (command == "submit") {
    result["handled"] = host.submit();
  } else if (command == "scroll") {
    const Point delta{number(request, "dx", 0), number(request, "dy", 0)};
    if (!hasSelector(request)) {
      // At a point, as a wheel there scrolls: no element is looked for.
      result["moved"] = host.scrollAt(Point{number(request, "x"), number(request, "y")}, delta);
    } else {
      const Node* named = requiredElement(host, request);
      // Without one inside, the host moves the scroll view that holds the element.
      const Node* target = scrollViewIn(named) ? scrollViewIn(named) : named;
      result["moved"] = host.scroll(target, delta);
    }
  } else if (command == "drag") {
    if (!request.contains("from") || !request.contains("to")) throw CommandError("Missing \"from\" or \"to\".");
    result["handled"] = host.drag(point(request.at("from"), "from"), point(request.at("to"), "to"));
  } else if (command == "press") {
    result["handled"] = host.pressDown(pressPoint(host, request));
  } else if (command == "release") {
    result["handled"] = releasePress(host, request);
  } else if (command == "hold") {
    const double seconds = number(request, "seconds");
    if (seconds < 0 || seconds > kLongestHoldSeconds) throw CommandError("\"seconds\" must be from 0 to 600.");
    const bool pressed = host.pressDown(pressPoint(host, request));
    if (pressed) advanceSeconds(host, seconds);
    result["handled"] = pressed && releasePress(host, request);
  } else if (command == "advance") {
    const double seconds = number(request, "seconds");
    if (seconds < 0) throw CommandError("\"seconds\" must not be negative.");
    if (seconds > kLongestAdvanceSeconds) throw CommandError("\"seconds\" must be at most a year.");
    advanceSeconds(host, seconds);
  } else if (command == "settle") {
    host.settle();
  } else if (command == "audit") {
    result["findings"] = audit(host, request);
  } else if (command == "dump") {
    result["tree"] = host.dump();
  } else if (command == "png") {
    const double scale = number(request, "scale", 1);
    if (scale < 1 || scale > 3) throw CommandError("\"scale\" must be from 1 to 3.");
    // Pictures decoded for a smaller scale than the shot's are fetched again sharper first.
    if (scale > remote::pictureScale()) {
      remote::setPictureScale(scale);
      for (Node* node : host.findAll([](const Node&) { return true; })) remote::sharpenForPictureScale(*node);
    }
    settleWithPictures(host);
    if (!host.writePng(text(request, "path"), scale)) throw CommandError("The PNG could not be written.");
  } else {
    throw CommandError("Unknown command \"" + command + "\".");
  }
  return result;
}

}  // namespace

std::string Automation::answer(std::string_view line) {
  Json reply = Json::object();
  auto parsed = platform::foundation::parseJson(line);
  if (!parsed || !parsed.value->is_object()) {
    reply["ok"] = false;
    reply["error"] = "The line is not a JSON object.";
    return platform::foundation::compactJsonText(reply);
  }
  const Json& request = *parsed.value;
  if (auto id = request.find("id"); id != request.end()) reply["id"] = *id;
  try {
    const Json result = run(host_, text(request, "command"), request);
    reply["ok"] = true;
    for (const auto& [key, value] : result.items()) reply[key] = value;
  } catch (const CommandError& error) {
    reply["ok"] = false;
    reply["error"] = error.what();
  }
  return platform::foundation::compactJsonText(reply);
}

void Automation::serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << answer(line) << '\n' << std::flush;
  }
}

}  // namespace platform::ui
