#pragma once

#include "account/ProfileViewModels.h"
