#pragma once

#include "service/ServiceContext.h"

namespace standin {

// Gives back, once, what a turned-down order (order_ledger::isTurnedDown) took: the wallet credit it
// spent returns to the wallet with a "Credited" entry saying so, a card payment taken for it is refunded and one
// still open is canceled. Written in the caller's transaction, with the order's new status; an outside payment
// service is told from the queue of outgoing calls.
void giveBackOrderPayment(ServiceContext& context, const Json& order);

}  // namespace standin
