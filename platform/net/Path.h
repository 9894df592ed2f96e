#pragma once

namespace platform::net {

enum class PathStatus {
  satisfied,
  unsatisfied,
  requiresConnection,
};

// One evaluation of the device's network path.
struct Path {
  PathStatus status = PathStatus::requiresConnection;
  // Metered (cellular) path; never so on this machine's interfaces.
  bool isExpensive = false;

  bool operator==(const Path&) const = default;
};

}  // namespace platform::net
