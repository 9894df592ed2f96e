/*
 * Compresses test bodies in one call each: both helpers reserve the worst-case size, compress into
 * it and cut the string to the length really written.
 */
#pragma once

#include <brotli/encode.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace standin::testing {

// Bodies as a client that codes them sends them: gzip (window bits 31) or deflate (15), and brotli, each at
// its best.
inline std::string gzipped(const std::string& plain, int windowBits) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
  // The bound depends on the stream's settings, so it is asked for after initialisation. With that
  // much room a single Z_FINISH call can complete the stream.
  std::string out(deflateBound(&stream, plain.size()), '\0');
  // The cast only satisfies zlib's non-const pointer; deflate reads the input and does not write
  // to it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline std::string brotli(const std::string& plain) {
  // Used both ways: it goes in as the buffer's capacity and comes back as the compressed length.
  std::size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  std::string out(size, '\0');
  BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, plain.size(),
                        reinterpret_cast<const std::uint8_t*>(plain.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

}  // namespace standin::testing
