/*
 * Builds the errors raised while records are decoded. A fault starts with a short path or none,
 * and every enclosing level that calls under() puts its own key in front, so the final text leads
 * from the outermost record down to the fault.
 */
#include "models/Record.h"

namespace yumbora {
namespace {

// A fault in the outermost value has no path, so its text is the problem alone, without a leading
// colon.
std::string describe(const std::string& path, const std::string& problem) {
  return path.empty() ? problem : path + ": " + problem;
}

}  // namespace

// The base class is initialised first, so describe() reads both strings before they are moved into
// the members.
DecodingError::DecodingError(std::string path, std::string problem)
    : std::runtime_error(describe(path, problem)), path_(std::move(path)), problem_(std::move(problem)) {}

// Returns a new error and leaves this one as it is. Path "id" under "[2]" gives "[2].id", and that
// under "surcharges" gives "surcharges[2].id": no dot goes before a bracket. With an empty path
// the key alone becomes the path.
DecodingError DecodingError::under(const std::string& key) const {
  std::string joined = key;
  if (!path_.empty()) joined += (path_[0] == '[' ? "" : ".") + path_;
  return DecodingError(joined, problem_);
}

std::string describeJsonKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "true/false";
    // The three number kinds share one wording, so a message does not tell a whole number from a
    // fraction.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    // Any kind not listed above ends here, so the caller gets some wording to put in its message.
    default:
      return "a value of no JSON kind";
  }
}

}  // namespace yumbora
