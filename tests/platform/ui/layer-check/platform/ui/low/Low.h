#pragma once

// A lower file that reaches up: the layer check must refuse it.
#include "platform/ui/high/High.h"
