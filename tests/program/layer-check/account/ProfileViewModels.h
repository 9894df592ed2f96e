#pragma once

#include "orders/MyOrderView.h"
