#pragma once

#include <string_view>

namespace yumbora {

// The partner agreement a restaurant reads on the application's last page.
extern const std::string_view kPartnerAgreementText;

}  // namespace yumbora
