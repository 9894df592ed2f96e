#pragma once

namespace yumbora {

// The verification channel carried by the verification pages.
enum class OTPType { email, phone, both, none };

}  // namespace yumbora
