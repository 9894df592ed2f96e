/*
 * Builds a request from its URL text, which is stored without being parsed.
 */
#include "platform/net/URLRequest.h"

namespace platform::net {

URLRequest::URLRequest(std::string url, CachePolicy cachePolicy, TimeInterval timeoutInterval)
    : url_(std::move(url)), timeout_(timeoutInterval), cachePolicy_(cachePolicy) {}

}  // namespace platform::net
