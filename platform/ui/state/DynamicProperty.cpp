/*
 * Gives each thread a stack of collectors: constructing a DynamicProperty, by copy or move too,
 * lists its address with the innermost collector, and destroying it takes it off.
 */
#include "platform/ui/state/DynamicProperty.h"

#include <iterator>

namespace platform::ui {

namespace {
thread_local PropertyCollector* tCollector = nullptr;
}

DynamicProperty::DynamicProperty() { PropertyCollector::record(this); }
DynamicProperty::DynamicProperty(const DynamicProperty&) { PropertyCollector::record(this); }
DynamicProperty::DynamicProperty(DynamicProperty&&) noexcept { PropertyCollector::record(this); }
DynamicProperty::~DynamicProperty() { PropertyCollector::forget(this); }

PropertyCollector::PropertyCollector() : outer_(tCollector) { tCollector = this; }
PropertyCollector::~PropertyCollector() { tCollector = outer_; }

void PropertyCollector::record(DynamicProperty* property) {
  if (tCollector) tCollector->properties_.push_back(property);
}

void PropertyCollector::forget(DynamicProperty* property) {
  if (!tCollector) return;
  auto& listed = tCollector->properties_;
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    if (*it == property) {
      // A reverse iterator's base is the element after it, so the next one's base is the element
      // itself, which is what erase needs.
      listed.erase(std::next(it).base());
      return;
    }
  }
}

}  // namespace platform::ui
