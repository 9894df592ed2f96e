#pragma once

// Driving a view tree directly, outside a test host: settling it after changes and finding its nodes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/core/Node.h"
#include "platform/ui/core/ViewTree.h"
#include "platform/ui/views/Controls.h"

namespace platform::ui::testing {

// Runs the main queue and brings the tree up to date until nothing is left to do.
inline void settle(ViewTree& tree) {
  for (int round = 0; round < 16; ++round) {
    foundation::RunLoop::main().runUntilIdle();
    if (!tree.needsUpdate()) break;
    tree.update();
  }
}

inline Node* findNode(Node* node, const std::function<bool(const Node&)>& match) {
  if (!node) return nullptr;
  if (match(*node)) return node;
  for (auto& child : node->children())
    if (Node* found = findNode(child.get(), match)) return found;
  return nullptr;
}

inline const ButtonView* firstButton(ViewTree& tree) {
  Node* n = findNode(tree.root(), [](const Node& n) { return dynamic_cast<const ButtonView*>(n.primitive()); });
  return n ? dynamic_cast<const ButtonView*>(n->primitive()) : nullptr;
}

// Tests whose main queue runs on the virtual clock of this thread, drained at the end.
struct VirtualClockTest : ::testing::Test {
  void SetUp() override {
    foundation::RunLoop::main().useVirtualClock();
    foundation::RunLoop::main().bindToCurrentThread();
  }
  void TearDown() override { foundation::RunLoop::main().runUntilIdle(); }
};

}  // namespace platform::ui::testing
