#pragma once

// Waiting for and finding things on the headless host.
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/Modifiers.h"
#include "platform/ui/views/TextField.h"

namespace yumbora::testing {

// Runs the main queue, redrawing the host, until `done` holds; false on time-out.
inline bool waitOnHost(platform::ui::TestHost& host, const std::function<bool()>& done, std::chrono::seconds timeout) {
  const bool held = platform::foundation::RunLoop::main().runUntil(
      [&] {
        host.settle();
        return done();
      },
      timeout);
  host.settle();
  return held;
}

// The elements whose identifier starts with `prefix`, in drawing order.
inline std::vector<platform::ui::Node*> identifiedWithPrefix(const platform::ui::TestHost& host,
                                                             const std::string& prefix) {
  return host.findAll([&](const platform::ui::Node& n) {
    auto* a = dynamic_cast<const platform::ui::AccessibilityView*>(n.primitive());
    return a && a->identifier().rfind(prefix, 0) == 0;
  });
}

// How many elements have an identifier that starts with `prefix`.
inline std::size_t countIdentifiersWithPrefix(const platform::ui::TestHost& host, const std::string& prefix) {
  return identifiedWithPrefix(host, prefix).size();
}

// The first text field at or below the element with `identifier`, or null.
inline platform::ui::Node* textFieldAt(const platform::ui::TestHost& host, const std::string& identifier) {
  std::function<platform::ui::Node*(platform::ui::Node*)> find = [&](platform::ui::Node* node) -> platform::ui::Node* {
    if (!node) return nullptr;
    if (dynamic_cast<const platform::ui::TextFieldView*>(node->primitive())) return node;
    for (const auto& child : node->children())
      if (auto* found = find(child.get())) return found;
    return nullptr;
  };
  return find(host.findIdentifier(identifier));
}

}  // namespace yumbora::testing
