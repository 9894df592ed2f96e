/*
 * Computes HMAC-SHA256 texts under a secret kept in a file. fromFile creates the file on first use
 * and then, in either case, reads the secret back from it, so a fresh and an existing file pass
 * the same length check.
 */
#include "service/KeyedHash.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "service/PasswordHash.h"

namespace standin {

namespace {

constexpr std::size_t kSecretHexBytes = 64;

std::string readAll(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

}  // namespace

KeyedHash KeyedHash::fromFile(const std::filesystem::path& file) {
  // O_EXCL makes the open fail when the file already exists, so an existing secret is not
  // overwritten.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) {
    auto secret = randomHex(kSecretHexBytes / 2);
    bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    if (!written) {
      // A partly written file is removed, or the next start would find it and refuse its length.
      std::filesystem::remove(file);
      throw std::runtime_error("cannot write " + file.string());
    }
  }
  fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot read " + file.string());
  ::fchmod(fd, 0600);
  auto secret = readAll(fd);
  ::close(fd);
  if (secret.size() != kSecretHexBytes) throw std::runtime_error(file.string() + " does not hold a service secret");
  return KeyedHash(secret);
}

std::string KeyedHash::operator()(std::string_view text) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
       reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High four bits first: byte 0x4f gives "4f", and the 32-byte digest 64 characters.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

}  // namespace standin
