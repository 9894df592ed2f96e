#pragma once

#include "platform/ui/low/Low.h"
