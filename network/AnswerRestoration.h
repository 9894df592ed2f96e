#pragma once

#include "platform/security/Bytes.h"

namespace yumbora {

// Restores the body of an HTTP 200 answer: UTF-8 text is unscrambled when it is
// long enough to carry filler runs, then Base64-decoded and AES-256 decrypted
// with the configured answer key and IV. A body that is not UTF-8 comes back
// as it was; one that does not decrypt comes back empty.
platform::security::Bytes restoreAnswerBody(platform::security::Bytes body);

}  // namespace yumbora
