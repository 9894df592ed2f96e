#pragma once

namespace platform::foundation {

// Whether the log also carries whole bodies, such as every answer as the service sent it (secrets still
// withheld). Off unless a run turns it on; safe from any thread.
bool verboseLogging();
void setVerboseLogging(bool on);

}  // namespace platform::foundation
