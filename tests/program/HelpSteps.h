#pragma once

// Steps in help that the help program tests and the whole-flow tests share.
#include "tests/program/AppProcess.h"

namespace yumbora::testing::help_steps {

// The partner introduction's pages, then every page and sheet of the application, to its confirmation.
void applyAsAPartner(AppProcess& app);

}  // namespace yumbora::testing::help_steps
