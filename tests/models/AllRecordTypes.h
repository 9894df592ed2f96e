#pragma once

// Every record type with a codec, for the tests and the fuzz target that run
// over all of them.

#include <tuple>

#include "models/AccountRecords.h"

namespace yumbora::tests {

using AllRecordTypes =
    std::tuple<UserModel, SiteSettingsModel, ReferralSettingsModel, CardModel, WalletModel, RefferralModel>;

}  // namespace yumbora::tests
