#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Json.h"

namespace yumbora {

using Bytes = std::vector<std::uint8_t>;

// The fixed multipart boundary: 27 hyphens and 29 digits.
inline constexpr std::string_view kMultipartBoundary = "---------------------------14737809831466499882746641449";

// One text field part of a multipart body.
Bytes multipartFieldPart(const platform::foundation::Json& value, std::string_view name,
                         std::string_view boundary = kMultipartBoundary);

// One file part from a file description: an object with "data" (binary),
// "name" (the field name, whose extension picks the MIME type) and "filename".
// Empty bytes when "data" is not binary or "name" is not text.
Bytes multipartFilePart(const platform::foundation::Json& fileDescription,
                        std::string_view boundary = kMultipartBoundary);

// One file part from explicit values, as the upload routine's parallel lists give them.
Bytes multipartFilePart(std::string_view fieldName, std::string_view fileName, std::string_view mimeType,
                        const Bytes& content, std::string_view boundary = kMultipartBoundary);

Bytes multipartClosingLine(std::string_view boundary = kMultipartBoundary);

// The MIME type of a file by the extension of its last path component;
// "application/octet-stream" when there is no extension or it is unknown.
std::string mimeTypeForPath(std::string_view path);

void appendText(Bytes& bytes, std::string_view text);

}  // namespace yumbora
