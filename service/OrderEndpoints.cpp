#include "service/BasketEndpoints.h"

namespace standin {

void registerOrderEndpoints(Router&, ServiceContext&) {}

}  // namespace standin
