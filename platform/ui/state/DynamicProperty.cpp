#include "platform/ui/state/DynamicProperty.h"

namespace platform::ui {

namespace {
thread_local PropertyCollector* tCollector = nullptr;
}

DynamicProperty::DynamicProperty() { PropertyCollector::record(this); }
DynamicProperty::DynamicProperty(const DynamicProperty&) { PropertyCollector::record(this); }
DynamicProperty::DynamicProperty(DynamicProperty&&) noexcept { PropertyCollector::record(this); }

PropertyCollector::PropertyCollector() : outer_(tCollector) { tCollector = this; }
PropertyCollector::~PropertyCollector() { tCollector = outer_; }

void PropertyCollector::record(DynamicProperty* property) {
  if (tCollector) tCollector->properties_.push_back(property);
}

}  // namespace platform::ui
