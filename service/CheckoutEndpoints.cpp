#include "service/BasketEndpoints.h"

namespace standin {

void registerCheckoutEndpoints(Router&, ServiceContext&) {}

}  // namespace standin
