#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "service/Answer.h"

namespace standin {

// Stands in for the app store's lookup by bundle identifier. Each listed app answers one result with its
// version (a text, or a number when set as one); an unlisted one answers no results. A test may put any
// body text in place of the answer. Safe from any thread.
class StoreLookupService {
public:
  // Lists the app itself at the build's version.
  StoreLookupService();

  void setVersion(const std::string& bundleId, Json version);
  void remove(const std::string& bundleId);
  // The body of every answer from now on, as given (nothing: answers are made from the list again).
  void setRawAnswer(std::optional<std::string> body);

  // The answer's body text.
  std::string answer(const std::string& bundleId) const;

private:
  mutable std::mutex mutex_;
  std::map<std::string, Json> versions_;
  std::optional<std::string> raw_;
};

}  // namespace standin
