#pragma once

#include <functional>
#include <optional>

#include "models/AccountRecords.h"

namespace yumbora {

// Sends the site-settings request. `received` runs on the main queue with the record the answer
// carried, if any. Offline the request never leaves, and `received` never runs.
void requestSiteSettings(std::function<void(std::optional<SiteSettingsModel>)> received);

}  // namespace yumbora
