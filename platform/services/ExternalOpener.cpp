/*
 * Checks an address against the allowed schemes, records it and passes it to a replaceable
 * backend. Settings, backend and record share one mutex, which is held only for short copies and
 * updates and not while the backend runs. The desktop backend starts xdg-open as a separate
 * process.
 */
#include "platform/services/ExternalOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/foundation/Log.h"

// Handed to the child so that xdg-open sees the same desktop session variables as the app.
extern char** environ;

namespace platform::services {

namespace {

// The scheme of an absolute address, lower-cased, or nothing.
std::string schemeOf(const std::string& address) {
  // "HTTPS:x" gives "https". "1a:b" gives nothing because a scheme starts with a letter, and
  // "a/b:c" gives nothing because of the slash.
  auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = address.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char& c : scheme) {
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(std::tolower(u));
  }
  return scheme;
}

bool hasControlOrSpace(const std::string& address) {
  return std::any_of(address.begin(), address.end(), [](char c) {
    // Without the cast, bytes of UTF-8 text could be negative where char is signed and would pass
    // for control characters.
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

}  // namespace

ExternalOpener& ExternalOpener::shared() {
  static ExternalOpener opener;
  return opener;
}

void ExternalOpener::configure(Settings settings) {
  // canOpen looks up lower-cased schemes, so the set must be lower-cased too or an entry such as
  // "HTTP" would never match.
  std::set<std::string> lowered;
  for (auto scheme : settings.allowedSchemes) {
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    lowered.insert(std::move(scheme));
  }
  settings.allowedSchemes = std::move(lowered);
  std::lock_guard lock(mutex_);
  settings_ = std::move(settings);
}

ExternalOpener::Settings ExternalOpener::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::string ExternalOpener::mapsSite() const {
  std::lock_guard lock(mutex_);
  return settings_.mapsSite;
}

void ExternalOpener::setBackend(Backend backend) {
  std::lock_guard lock(mutex_);
  backend_ = std::move(backend);
}

bool ExternalOpener::canOpen(const std::string& address) const {
  if (address.empty() || hasControlOrSpace(address)) return false;
  auto scheme = schemeOf(address);
  std::lock_guard lock(mutex_);
  return !scheme.empty() && settings_.allowedSchemes.contains(scheme);
}

bool ExternalOpener::open(const std::string& address) {
  // canOpen locks the mutex itself and the mutex is not recursive, so this call has to stay
  // outside the lock below.
  if (!canOpen(address)) {
    foundation::logLine("Not opened: " + address);
    return false;
  }
  Backend backend;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the backend runs, so an address stays in the list even when the backend
    // returns false.
    opened_.push_back(address);
    // Calling a copy outside the lock lets a backend use this opener again without a deadlock.
    backend = backend_;
  }
  return backend ? backend(address) : true;
}

std::vector<std::string> ExternalOpener::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

void ExternalOpener::forgetOpened() {
  std::lock_guard lock(mutex_);
  opened_.clear();
}

ExternalOpener::Backend desktopOpenerBackend() {
  return [](const std::string& address) {
    // The address is one argument of its own: nothing of it reaches a shell.
    std::string program = "xdg-open";
    // The argument list must end in a null pointer. The cast only satisfies the signature, as
    // posix_spawnp does not modify the arguments.
    std::vector<char*> argv{program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    // True means that the process was started, not that xdg-open managed to show the address.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Waiting on a thread of its own collects the finished child, which would otherwise remain as
    // a zombie, without blocking the caller.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
  };
}

}  // namespace platform::services
