#pragma once

#include "service/ServiceContext.h"

namespace standin {

// The loyalty points an order earns ("order_point", the points the checkout promised) join the diner's total
// ("total_earn_point") once, when the order is handed over: delivered or collected. A failed order earns none.
// Nothing for an order of no customer, no points or points credited before.
void creditOrderPoints(ServiceContext& context, const Json& order);

}  // namespace standin
