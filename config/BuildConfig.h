#pragma once

#include <string_view>
#include <vector>

// The build's configuration values, generated from config/values.json. The
// stand-in service reads the same file, so both sides agree on keys and tables.
namespace yumbora::config {

struct FillerRunFromEnd {
  int distance;  // from the end of the text, 1 = the last character
  int length;
};

struct FillerRunFromStart {
  int offset;  // zero-based, in the text of the moment the run is removed
  int length;
};

struct AnswerFillerTable {
  FillerRunFromEnd fromEnd;
  int leadingLength;
  std::vector<FillerRunFromStart> fromStart;  // four entries, growing offsets
};

std::string_view serviceRoot();
std::string_view apiPath();
std::string_view publicApiPath();
std::string_view answerKey();
std::string_view answerIV();
const AnswerFillerTable& answerFillerTable();
std::string_view dataKey();
std::string_view dataIV();
std::string_view paymentPublishableKey();
std::string_view bundleIdentifier();
std::string_view shortVersion();
std::string_view buildVersion();
std::string_view googleClientId();
std::string_view appleServiceId();
std::string_view urlScheme();
// The services outside the restaurant-ordering one; empty: the embedded stand-in.
std::string_view paymentServiceRoot();
std::string_view pushServiceRoot();
std::string_view remoteConfigRoot();
std::string_view storeLookupRoot();
std::string_view signInProviderRoot();
std::string_view geocoderRoot();
// The product's web site: an https address without a trailing "/".
std::string_view productWebSiteURL();
std::string_view aboutUsPage();
std::string_view termsPage();
std::string_view privacyPage();
// The e-mail address the account details show while no diner is stored.
std::string_view placeholderEmail();

// The path of values.json in the source tree, for tools that read it at run time.
std::string_view valuesFilePath();

}  // namespace yumbora::config
