/*
 * Pins the exact bytes of a multipart form body: field parts, file parts and the closing line. A
 * part opens with two hyphens and the boundary and ends with CRLF, so parts can be joined end to
 * end and finished with the closing line. Value texts and MIME types are tested separately because
 * they decide what goes inside the parts.
 */
#include <gtest/gtest.h>

#include "network/APIManager.h"
#include "network/Multipart.h"
#include "network/ValueText.h"

namespace yumbora {
namespace multipart_tests {

using platform::foundation::Json;

// Copies the bytes one for one, zero bytes included, so binary parts can be compared as strings.
std::string text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

const std::string kBoundary(kMultipartBoundary);

// 27 hyphens and 29 digits make 56 characters. The search starts at index 27, just past the
// hyphens, and finds nothing but digits.
TEST(MultipartTest, BoundaryIsTwentySevenHyphensAndTwentyNineDigits) {
  EXPECT_EQ(APIManager().boundary.size(), 56u);
  EXPECT_EQ(APIManager().boundary.substr(0, 27), std::string(27, '-'));
  EXPECT_EQ(APIManager().boundary.find_first_not_of("0123456789", 27), std::string::npos);
}

TEST(MultipartTest, FieldPartIsWrittenByteForByte) {
  EXPECT_EQ(text(APIManager().multipartFieldPart(12, "order_id")),
            "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"order_id\"\r\n\r\n12\r\n");
}

// A whole number held as a double keeps its ".0", so 5.0 stays distinct from an integer such as
// 12. Very large values take the exponent form, and null becomes a word rather than an empty text.
TEST(MultipartTest, ValueTextsOfEveryKind) {
  struct Case {
    Json value;
    const char* expected;
  };
  const Case cases[] = {
      {"plain text", "plain text"},
      {12, "12"},
      {-3, "-3"},
      {true, "true"},
      {false, "false"},
      {5.0, "5.0"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {Json(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(valueText(c.value), c.expected) << c.value.dump();
}

TEST(MultipartTest, FilePartCarriesNameFileNameTypeAndBytes) {
  // The payload holds a zero byte, 0xFF and its own CRLF, all of which must pass unescaped. The
  // expected string is given its length of 4 because the literal starts with a zero byte and would
  // otherwise be read as empty.
  Json file = {{"data", Json::binary({0x00, 0xFF, 0x0D, 0x0A})}, {"name", "attach.jpeg"}, {"filename", "image1.jpeg"}};
  EXPECT_EQ(text(APIManager().multipartFilePart(file)),
            "--" + kBoundary +
                "\r\nContent-Disposition: form-data; name=\"attach.jpeg\"; filename=\"image1.jpeg\"\r\n"
                "Content-Type: image/jpeg\r\n\r\n" +
                std::string("\x00\xFF\r\n", 4) + "\r\n");
}

TEST(MultipartTest, AFilePartsTypeFollowsItsFileNameThenItsFieldName) {
  struct Case {
    const char* field;
    const char* fileName;
    const char* type;
  } cases[] = {
      {"image", "image1700000000.png", "image/png"},
      {"image", "image1700000000.jpeg", "image/jpeg"},
      {"attach.jpeg", "notes", "image/jpeg"},
      {"image", "", "application/octet-stream"},
  };
  for (const auto& c : cases) {
    const Json file = {{"data", Json::binary({1})}, {"name", c.field}, {"filename", c.fileName}};
    const auto part = text(APIManager().multipartFilePart(file));
    EXPECT_NE(part.find(std::string("Content-Type: ") + c.type + "\r\n"), std::string::npos) << c.fileName << part;
  }
}

// Missing bytes, text in place of bytes, a missing or numeric name, and a description that is no
// object each give an empty part, not a half-written one.
TEST(MultipartTest, FileDescriptionWithoutBytesOrTextNameGivesNothing) {
  const Json cases[] = {
      {{"name", "a.jpeg"}, {"filename", "a.jpeg"}},
      {{"data", "not bytes"}, {"name", "a.jpeg"}, {"filename", "a.jpeg"}},
      {{"data", Json::binary({1})}, {"name", 7}, {"filename", "a.jpeg"}},
      {{"data", Json::binary({1})}, {"filename", "a.jpeg"}},
      Json::array(),
  };
  for (const auto& description : cases)
    EXPECT_TRUE(APIManager().multipartFilePart(description).empty()) << description.dump();
}

// Only the last path component counts, and only what follows its last dot, in either case:
// archive.tar.zip is a zip, while the dot in folder.jpeg/file belongs to the directory.
TEST(MultipartTest, MimeTypeFollowsTheLastExtension) {
  struct Case {
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      {"image1700000000.jpeg", "image/jpeg"},        {"audio1700000000.mp3", "audio/mpeg"},
      {"/tmp/dir.with.dots/photo.PNG", "image/png"}, {"archive.tar.zip", "application/zip"},
      {"no-extension", "application/octet-stream"},  {"folder.jpeg/file", "application/octet-stream"},
      {"unknown.qqq", "application/octet-stream"},   {"", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(mimeTypeForPath(c.path), c.type) << c.path;
}

// Two hyphens, the 56-character boundary, two more hyphens and CRLF: 2 + 56 + 2 + 2 = 62.
TEST(MultipartTest, ClosingLineAloneIsSixtyTwoBytes) {
  auto closing = multipartClosingLine();
  EXPECT_EQ(closing.size(), 62u);
  EXPECT_EQ(text(closing), "--" + kBoundary + "--\r\n");
}

}  // namespace multipart_tests
}  // namespace yumbora
