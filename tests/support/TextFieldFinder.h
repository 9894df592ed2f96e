#pragma once

// Finds the text field of a form row on the headless host.
#include <functional>
#include <string>

#include "platform/ui/host/TestHost.h"
#include "platform/ui/views/TextField.h"

namespace yumbora::testing {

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
