/*
 * Builds the pieces of a multipart/form-data body and finds the MIME type for a file name. Each
 * part opens with the boundary line and ends with a line break, so a caller can join parts in any
 * order and then add the closing line. The same boundary must be given for every piece of one
 * body.
 */
#include "network/Multipart.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "network/ValueText.h"

namespace yumbora {

namespace {
constexpr std::string_view kCRLF = "\r\n";

void appendDelimiter(Bytes& bytes, std::string_view boundary) {
  appendText(bytes, "--");
  appendText(bytes, boundary);
  appendText(bytes, kCRLF);
}

// Doubles as the sign that no type was found. No entry of the table maps to it, and the fallback
// to the field name relies on that.
constexpr std::string_view kUnknownMimeType = "application/octet-stream";

// Extensions of the data types the app and its service exchange.
const std::map<std::string, std::string, std::less<>>& mimeTypes() {
  // Built on the first call and kept. The keys are lower case without a dot, the form
  // mimeTypeForPath looks up; an entry in capitals would never be found.
  static const std::map<std::string, std::string, std::less<>> table{
      {"aac", "audio/aac"},          {"bmp", "image/bmp"},         {"csv", "text/csv"},
      {"doc", "application/msword"}, {"gif", "image/gif"},         {"heic", "image/heic"},
      {"htm", "text/html"},          {"html", "text/html"},        {"jpeg", "image/jpeg"},
      {"jpg", "image/jpeg"},         {"json", "application/json"}, {"m4a", "audio/mp4"},
      {"mov", "video/quicktime"},    {"mp3", "audio/mpeg"},        {"mp4", "video/mp4"},
      {"pdf", "application/pdf"},    {"png", "image/png"},         {"svg", "image/svg+xml"},
      {"txt", "text/plain"},         {"wav", "audio/wav"},         {"webp", "image/webp"},
      {"xml", "application/xml"},    {"zip", "application/zip"},
  };
  return table;
}
}  // namespace

void appendText(Bytes& bytes, std::string_view text) {
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (text.empty()) return;
  const std::size_t at = bytes.size();
  // Growing may move the storage, so the text must not point into the same bytes.
  bytes.resize(at + text.size());
  std::memcpy(bytes.data() + at, text.data(), text.size());
}

Bytes multipartFieldPart(const platform::foundation::Json& value, std::string_view name, std::string_view boundary) {
  Bytes bytes;
  appendDelimiter(bytes, boundary);
  appendText(bytes, "Content-Disposition: form-data; name=\"");
  appendText(bytes, name);
  // The second line break makes the empty line that ends the part's headers; the value starts
  // right after it.
  appendText(bytes, "\"\r\n\r\n");
  appendText(bytes, valueText(value));
  appendText(bytes, kCRLF);
  return bytes;
}

Bytes multipartFilePart(std::string_view fieldName, std::string_view fileName, std::string_view mimeType,
                        const Bytes& content, std::string_view boundary) {
  Bytes bytes;
  appendDelimiter(bytes, boundary);
  appendText(bytes, "Content-Disposition: form-data; name=\"");
  appendText(bytes, fieldName);
  appendText(bytes, "\"; filename=\"");
  appendText(bytes, fileName);
  appendText(bytes, "\"\r\nContent-Type: ");
  appendText(bytes, mimeType);
  appendText(bytes, "\r\n\r\n");
  // The content goes in as raw bytes with no encoding, so the boundary must not occur inside it.
  bytes.insert(bytes.end(), content.begin(), content.end());
  appendText(bytes, kCRLF);
  return bytes;
}

Bytes multipartFilePart(const platform::foundation::Json& description, std::string_view boundary) {
  // Empty bytes mean that no part could be made: the description is not an object, "data" is not
  // binary, or "name" is not text. A part that was made is never empty, so a caller can tell the
  // two apart.
  if (!description.is_object()) return {};
  auto data = description.find("data");
  if (data == description.end() || !data->is_binary()) return {};
  auto name = description.find("name");
  if (name == description.end() || !name->is_string()) return {};
  // No screen sends a description without a file name; it goes out empty.
  std::string fileName;
  auto file = description.find("filename");
  if (file != description.end() && file->is_string()) fileName = file->get<std::string>();
  const auto& fieldName = name->get_ref<const std::string&>();
  const Bytes content(data->get_binary().begin(), data->get_binary().end());
  // The file's own name says what it holds ("image1.png" under the field "image"); the field's name is the
  // fallback for a file name of no known type.
  std::string mimeType = mimeTypeForPath(fileName);
  if (mimeType == kUnknownMimeType) mimeType = mimeTypeForPath(fieldName);
  return multipartFilePart(fieldName, fileName, mimeType, content, boundary);
}

Bytes multipartClosingLine(std::string_view boundary) {
  Bytes bytes;
  appendText(bytes, "--");
  appendText(bytes, boundary);
  // The two dashes after the boundary are what set the end of the body apart from the start of
  // another part.
  appendText(bytes, "--\r\n");
  return bytes;
}

std::string mimeTypeForPath(std::string_view path) {
  // Cutting at the last slash first keeps a dot in a folder name from counting: "v1.2/photo" has
  // no extension.
  auto slash = path.find_last_of('/');
  std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = last.find_last_of('.');
  if (dot == std::string_view::npos) return std::string(kUnknownMimeType);
  // Only the text after the last dot counts, in lower case: "photo.old.PNG" gives "png". A name
  // ending in a dot gives an empty extension, which the table does not hold.
  std::string extension(last.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto found = mimeTypes().find(extension);
  return found == mimeTypes().end() ? std::string(kUnknownMimeType) : found->second;
}

}  // namespace yumbora
