/*
 * Holds one process-wide flag; relaxed ordering keeps each access atomic but orders no other
 * memory around it.
 */
#include "platform/foundation/VerboseLogging.h"

#include <atomic>

namespace platform::foundation {
namespace {
std::atomic<bool> verboseLoggingOn{false};
}  // namespace

bool verboseLogging() { return verboseLoggingOn.load(std::memory_order_relaxed); }
void setVerboseLogging(bool on) { verboseLoggingOn.store(on, std::memory_order_relaxed); }

}  // namespace platform::foundation
