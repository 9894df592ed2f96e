#pragma once

#include <openssl/evp.h>

#include <memory>

namespace platform::security {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// An OpenSSL cipher context that frees itself.
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

}  // namespace platform::security
