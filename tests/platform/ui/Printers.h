/*
 * Prints geometry values readably in failed expectations; GoogleTest finds these by
 * argument-dependent lookup, so they must stay in the types' namespace.
 */
#pragma once

#include <ostream>

#include "platform/ui/Geometry.h"

namespace platform::ui {

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << ", " << r.height() << ")";
}

}  // namespace platform::ui
