#include "platform/net/URLSessionDataTask.h"

#include "platform/net/SessionEngine.h"

namespace platform::net {

URLSessionDataTask::URLSessionDataTask(std::shared_ptr<SessionEngine> engine, URLRequest request,
                                       DataTaskCompletion completion)
    : engine_(std::move(engine)), request_(std::move(request)), completion_(std::move(completion)) {}

void URLSessionDataTask::resume() {
  if (resumed_.exchange(true)) return;
  engine_->submit(request_, std::move(completion_));
}

}  // namespace platform::net
