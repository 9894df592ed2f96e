/*
 * Tests the header field list on its own and through the request and response that carry it. The
 * rules pinned down are that names match in any case, a field keeps its first place and spelling
 * when set again, and a response's description can hide chosen values.
 */
#include <gtest/gtest.h>

#include "platform/net/HTTPURLResponse.h"
#include "platform/net/URLRequest.h"

namespace header_fields_tests {

using namespace platform::net;

TEST(HTTPHeaderFields, SettingAnExistingNameInAnyCaseReplacesItInPlace) {
  HTTPHeaderFields fields;
  fields.set("Content-Type", "text/plain");
  fields.set("x-token", "a");
  fields.set("CONTENT-TYPE", "application/json");

  // The third call matched the first field, so there are two fields, not three; the first spelling
  // stays and the value is the new one.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields.fields()[0].first, "Content-Type");
  EXPECT_EQ(fields.fields()[0].second, "application/json");
  EXPECT_EQ(fields.get("content-type"), "application/json");
  EXPECT_EQ(fields.get("X-Token"), "a");
  EXPECT_FALSE(fields.get("x-refresh-token").has_value());
}

TEST(HTTPHeaderFields, AppendJoinsRepeatedFieldsAndRemoveDropsOne) {
  HTTPHeaderFields fields;
  fields.append("Set-Cookie", "a=1");
  fields.append("set-cookie", "b=2");
  fields.set("Empty", "");
  // Appending under a name already there joins the values with a comma and a space instead of
  // adding a second field.
  EXPECT_EQ(fields.get("SET-COOKIE"), "a=1, b=2");
  EXPECT_EQ(fields.get("empty"), "");

  fields.remove("SET-cookie");
  EXPECT_FALSE(fields.contains("Set-Cookie"));
  EXPECT_TRUE(fields.contains("Empty"));
}

TEST(URLRequest, DefaultsAndHeaderOrder) {
  URLRequest request("https://example.test/a");
  EXPECT_EQ(request.httpMethod(), "GET");
  EXPECT_EQ(request.timeoutInterval(), 60);
  EXPECT_EQ(request.cachePolicy(), CachePolicy::useProtocolCachePolicy);
  EXPECT_FALSE(request.httpBody().has_value());

  for (const char* name : {"package-name", "device-type", "device-id", "x-token"}) request.setValue("v", name);
  // Changes the second field's value; the list below shows it neither moved nor took the new
  // spelling.
  request.setValue("iOS", "Device-Type");
  std::vector<std::string> names;
  for (const auto& field : request.allHTTPHeaderFields().fields()) names.push_back(field.first);
  EXPECT_EQ(names, (std::vector<std::string>{"package-name", "device-type", "device-id", "x-token"}));
  EXPECT_EQ(request.valueForHTTPHeaderField("DEVICE-TYPE"), "iOS");
}

TEST(HTTPURLResponse, DescriptionWithholdsTheNamedFieldsInAnyCase) {
  HTTPHeaderFields fields;
  fields.set("X-Token", "secret-1");
  fields.set("x-refresh-token", "secret-2");
  fields.set("Content-Type", "application/json");
  HTTPURLResponse response("http://127.0.0.1:1/x", 200, fields);

  std::string text = response.description({"x-token", "X-REFRESH-TOKEN"});
  // Both tokens contain "secret", so one search proves that neither value got into the text.
  EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  EXPECT_NE(text.find("http://127.0.0.1:1/x"), std::string::npos);
  EXPECT_NE(text.find("Status Code: 200"), std::string::npos);
  EXPECT_NE(text.find("Content-Type = application/json"), std::string::npos);
  // Withholding concerns the description alone: the value can still be read by name.
  EXPECT_EQ(response.value("x-TOKEN"), "secret-1");
}

}  // namespace header_fields_tests
