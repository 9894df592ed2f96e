// What the chat screens make of the service's answers: the order-help list and its search and dates, the
// recent orders, a conversation's messages (loads, sends and repeated fetches) and the support chat's
// question and order boards, each answered at once from the input.
//
// Input: the answers, separated by zero bytes, handed out in turn to the requests as they come (again from
// the first when they run out); a text that is not JSON answers as a failed request.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "chat/ChatDates.h"
#include "chat/ChatEngine.h"
#include "chat/RestaurantChatList.h"
#include "chat/SupportChat.h"
#include "platform/foundation/UserDefaults.h"

namespace chat_records_fuzz {

using platform::foundation::Json;

class AnsweringTransport : public yumbora::ChatTransport {
public:
  explicit AnsweringTransport(std::vector<std::optional<Json>> answers) : answers_(std::move(answers)) {}
  void send(yumbora::ChatRequest, yumbora::ChatAnswerHandler done) override {
    // A chain of answers that keeps asking ends here.
    if (++sent_ > 64) return done(std::nullopt);
    done(answers_[next_++ % answers_.size()]);
  }

private:
  std::vector<std::optional<Json>> answers_;
  std::size_t next_ = 0;
  int sent_ = 0;
};

std::vector<std::optional<Json>> answersIn(std::string_view input) {
  std::vector<std::optional<Json>> answers;
  while (true) {
    const auto end = input.find('\0');
    auto parsed = Json::parse(input.substr(0, end), nullptr, false);
    answers.push_back(parsed.is_discarded() ? std::nullopt : std::optional<Json>(std::move(parsed)));
    if (end == std::string_view::npos || answers.size() == 16) break;
    input.remove_prefix(end + 1);
  }
  return answers;
}

void useDefaultsOfThisRun() {
  static const bool once = [] {
    platform::foundation::UserDefaults::setStandardPath(
        std::filesystem::temp_directory_path() / ("yumbora-chat-fuzz-" + std::to_string(::getpid()) + ".sqlite"));
    return true;
  }();
  (void)once;
}

yumbora::ChatEngineOptions conversationOptions() {
  yumbora::ChatEngineOptions options;
  options.endpoint = "order-help/";
  options.callerKey = "customer_id";
  options.customerId = [] { return std::optional<std::int64_t>(7); };
  options.sessionIsLive = [] { return true; };
  options.unixSeconds = [] { return std::int64_t(1'700'000'000); };
  return options;
}

}  // namespace chat_records_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace chat_records_fuzz;
  useDefaultsOfThisRun();
  const auto answers = answersIn(std::string_view(reinterpret_cast<const char*>(data), size));

  const auto fresh = [&] { return std::make_shared<AnsweringTransport>(answers); };
  yumbora::RestaurantChatListModel list(fresh());
  list.loadChatList();
  for (const auto& chat : *list.arrChatList) (void)yumbora::chatListDateText(chat.created);
  for (const char* query : {"a", " Rosso. ", "é"}) {
    list.searchText = query;
    (void)list.shown();
  }
  yumbora::RecentOrdersModel orders(fresh(), 6);
  orders.fetchOrders();
  orders.searchText = "1";
  (void)orders.shown();

  yumbora::ChatEngine engine(conversationOptions(), fresh());
  engine.appear();
  engine.sendText("Hello", yumbora::chatRowDateText(std::string_view("2024-03-05T14:07:09.000+0000")));
  engine.sendVoiceNote({0, 0, 0, 24, 'f', 't', 'y', 'p'}, "");
  engine.appear();
  for (const auto& row : engine.rows()) (void)row->date;

  auto base = conversationOptions();
  base.endpoint = "chat/";
  base.callerKey = "user_id";
  yumbora::SupportChat support(false, fresh(), base);
  support.fetchQuestions(false);
  support.engine().sendText("I need help", "");
  support.afterDinerMessage();
  for (const auto& question : support.boardQuestions()) support.didSelectQuestion(question);
  support.fetchOrders();
  if (!support.orders().empty()) support.didSelectOrder(support.orders().front());
  support.didSelectOtherOrder();
  return 0;
}
