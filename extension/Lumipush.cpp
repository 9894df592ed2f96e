// The plug-in's entry points: the C interface the notification platform's extension process calls.
#include <memory>
#include <mutex>

#include "extension/NotificationService.h"
#include "platform/notifications/ExtensionInterface.h"

namespace {

// The service of this process's push: the time-out notice comes without a handle to it.
std::mutex serviceMutex;
// Replaced by each new push; the mutex covers only the pointer, not the service's work.
std::shared_ptr<lumipush::NotificationService> currentService;

}  // namespace

// Returns 0 when the service takes the request and 1 when the input is refused. The call blocks
// while the picture is fetched, so the time-out notice has to come on another thread to be of use.
extern "C" __attribute__((visibility("default"))) int yb_extension_did_receive(const YbExtensionHost* host,
                                                                               const char* request_json,
                                                                               const char* settings_json) {
  if (!host || !host->deliver || host->version != YB_EXTENSION_INTERFACE_VERSION || !request_json || !settings_json)
    return 1;
  // With exceptions off, bad JSON gives a discarded value, which is tested below.
  auto request = lumipush::Json::parse(request_json, nullptr, false);
  auto settings = lumipush::Json::parse(settings_json, nullptr, false);
  if (request.is_discarded() || !settings.is_object()) return 1;
  lumipush::ServiceSettings chosen;
  chosen.attachmentsDir = settings.value("attachments_dir", std::string());
  chosen.testOrigin = settings.value("test_origin", std::string());
  // A missing, fractional or text value keeps the default of 20,000 ms.
  if (auto deadline = settings.find("deadline_ms"); deadline != settings.end() && deadline->is_number_integer())
    chosen.deadline = std::chrono::milliseconds(deadline->get<long long>());
  auto service = std::make_shared<lumipush::NotificationService>(chosen);
  {
    // Published before the work starts, so a time-out during the download finds this service.
    std::lock_guard lock(serviceMutex);
    currentService = service;
  }
  // Copied because the handler stays stored in the service after this call returns, when the
  // caller's struct may be gone.
  const YbExtensionHost callback = *host;
  const bool taken = service->didReceiveNotificationRequest(request, [callback](const lumipush::Json& content) {
    // Invalid UTF-8 is replaced, as dump would otherwise throw. The text is a temporary that lives
    // only until deliver returns.
    callback.deliver(callback.context, content.dump(-1, ' ', false, lumipush::Json::error_handler_t::replace).c_str());
  });
  return taken ? 0 : 1;
}

extern "C" __attribute__((visibility("default"))) void yb_extension_time_will_expire(void) {
  std::shared_ptr<lumipush::NotificationService> service;
  {
    std::lock_guard lock(serviceMutex);
    // The copied pointer keeps the service alive if a new push replaces it, and the lock is
    // released before the handler can run.
    service = currentService;
  }
  if (service) service->serviceExtensionTimeWillExpire();
}
