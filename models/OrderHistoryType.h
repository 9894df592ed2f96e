#pragma once

namespace yumbora {

// Which history a my-orders page and a receipt belong to.
enum class OrderHistoryType { orderhistory, dineorderhistroy };

}  // namespace yumbora
