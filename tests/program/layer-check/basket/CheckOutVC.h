#pragma once

#include "discovery/HomeViewModel.h"
