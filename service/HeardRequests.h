#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "service/FormBody.h"

namespace standin {

// One request a route received, as it arrived: what a test asks to see of what the app sent.
struct HeardRequest {
  struct File {
    std::string filename;
    std::string contentType;
    std::size_t size = 0;
  };
  std::string method;
  std::string path;  // relative to the service API path ("users/1/remove-image")
  std::string contentType;
  Params params;  // the query of a GET, the form or multipart text fields otherwise; passwords hidden
  std::map<std::string, File> files;  // the multipart file parts, by field name
};

// The requests the routes received, kept in test mode only, oldest first; only the latest kLimit are kept.
class HeardRequests {
public:
  static constexpr std::size_t kLimit = 2000;

  void add(HeardRequest request);
  std::vector<HeardRequest> all() const;
  // Those whose path starts with `prefix`.
  std::vector<HeardRequest> under(const std::string& prefix) const;
  void clear();

private:
  mutable std::mutex mutex_;
  std::deque<HeardRequest> requests_;
};

}  // namespace standin
