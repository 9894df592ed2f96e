#pragma once

#include "app/PageKinds.h"
