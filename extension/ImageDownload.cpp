/*
 * Fetches one address into memory with a blocking libcurl transfer. While it runs, libcurl calls
 * keep for the bytes that arrive and progress to ask whether to go on, and both reach the same
 * Transfer through a user pointer. Either callback can end the transfer, which then comes back as
 * an empty result like any other failure.
 */
#include "extension/ImageDownload.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace lumipush {

namespace {

struct Transfer {
  std::vector<std::uint8_t> body;
  std::size_t maximumBytes;
  // Borrowed from the caller, so the flag must outlive the transfer; another thread may set it
  // meanwhile.
  const std::atomic<bool>* cancelled;
};

std::size_t keep(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // Returning fewer bytes than were handed over makes libcurl stop with an error. With a cap of
  // 100 and 90 held, a block of 10 fits and one of 11 ends the read.
  if (transfer->body.size() + length > transfer->maximumBytes) return 0;  // over the cap: the read fails
  transfer->body.insert(transfer->body.end(), data, data + length);
  return length;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

void initialiseOnce() {
  static std::once_flag once;
  // Global set-up must not run twice at once, so the first caller does it while others wait.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

std::optional<std::vector<std::uint8_t>> downloadImage(const std::string& address, const DownloadLimits& limits,
                                                       const std::atomic<bool>& cancelled) {
  initialiseOnce();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return std::nullopt;
  Transfer transfer{{}, limits.maximumBytes, &cancelled};
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its time-outs, which do not suit a process with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.deadline.count()));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.deadline.count()));
  // Lets libcurl refuse early when the server declares its size; keep still counts the bytes that
  // really come.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maximumBytes));
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keep);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default; without this line the cancel flag would never be looked at.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  if (curl_easy_perform(handle) != CURLE_OK) return std::nullopt;
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // libcurl reports success for a 404 or an unfollowed redirect too, so the status needs its own
  // check.
  if (status != 200) return std::nullopt;
  return std::move(transfer.body);
}

}  // namespace lumipush
