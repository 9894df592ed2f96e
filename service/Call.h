#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/Answer.h"
#include "service/FormBody.h"

namespace standin {

// A file part of a multipart body.
struct UploadedFile {
  std::string filename;
  std::string contentType;
  std::string content;
};

// One request as an endpoint sees it.
struct Call {
  std::string method;
  std::vector<std::string> pathValues;     // the segments matched by "{}" in the route
  Params params;                           // the query of a GET, the form or multipart fields otherwise
  std::optional<std::int64_t> caller;      // the signed-in customer, from the session token alone
  std::string baseUrl;                     // "http://127.0.0.1:PORT", for media addresses
  std::optional<TokenPair> issuedTokens;   // set by sign-in and sign-up
  std::optional<TokenPair> rotatedTokens;  // the pair the request's refresh token was just rotated into
  bool sessionEnded = false;               // set by sign-out: no tokens go back
  std::string client;                      // the client's address
  std::vector<std::string> sentTokens;     // the "x-token" and "x-refresh-token" values the request carried
  // Endpoints run holding the data lock. `outsideDataLock` runs slow work
  // that touches no stored data (a password hash, a long poll's wait) with
  // the lock released, and takes it again before it returns.
  std::function<void(const std::function<void()>&)> releaseDataLock;
  // Asked once the caller is known, before the endpoint runs: true when a kept answer stands in for it.
  std::function<bool()> beforeHandler;
  // A change a read asks for (a read marking what it showed, say): run once the read's answer is built,
  // holding the data lock alone, in a transaction of its own.
  std::function<void()> changeAfterRead;
  // The multipart file parts, by field name.
  std::map<std::string, UploadedFile> files;

  const std::string* param(const std::string& name) const {
    auto found = params.find(name);
    return found == params.end() ? nullptr : &found->second;
  }
  void outsideDataLock(const std::function<void()>& work) {
    if (releaseDataLock)
      releaseDataLock(work);
    else
      work();
  }
};

}  // namespace standin
