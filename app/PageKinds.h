#pragma once

namespace yumbora {

// The verification channel carried by the verification pages.
enum class OTPType { email, phone, both, none };

// Which history a my-orders page and a receipt belong to.
enum class OrderHistoryType { orderhistory, dineorderhistroy };

}  // namespace yumbora
