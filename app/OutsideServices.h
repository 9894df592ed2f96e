#pragma once

#include <string>

#include "app/ProgramOptions.h"

namespace yumbora {

// The command line's addresses, and for those it does not give, the build configuration's (an empty value
// there gives none).
OutsideServiceAddresses withBuildConfiguration(OutsideServiceAddresses commandLine);

// Points each outside service's client at its address, and those without one at `standIn` (the embedded
// stand-in, which stands in for all of them). Before the clients are first used.
void applyOutsideServices(const OutsideServiceAddresses& addresses, const std::string& standIn);

}  // namespace yumbora
