#include "service/WalletTopUps.h"

namespace standin {

std::optional<TopUpPayment> succeededTopUp(ServiceContext&, std::int64_t, const std::string&) { return std::nullopt; }

}  // namespace standin
