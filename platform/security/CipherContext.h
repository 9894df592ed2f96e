#pragma once

#include <memory>

struct evp_cipher_ctx_st;  // OpenSSL's EVP_CIPHER_CTX

namespace platform::security {

struct CipherContextFree {
  void operator()(evp_cipher_ctx_st* context) const;
};

// An OpenSSL cipher context that frees itself.
using CipherContext = std::unique_ptr<evp_cipher_ctx_st, CipherContextFree>;

}  // namespace platform::security
