#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <sstream>

#include "BasketFixture.h"

extern char** environ;

namespace yumbora::testing {
namespace basket_kill_tests {

class BasketKillTest : public BasketTest {};

// The changes the child tells, a line each ("<change> <count>"), read from its standard output.
class ChangeReader {
public:
  explicit ChangeReader(int fd) : fd_(fd) {}

  // Reads until a change numbered `enough` or later was told, the child's output ends or a minute passes.
  void readUntil(long enough) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      if (!changes.empty() && changes.back().first >= enough) return;
      char buffer[256];
      auto got = read(fd_, buffer, sizeof buffer);
      if (got <= 0) return;
      pending_.append(buffer, static_cast<std::size_t>(got));
      std::size_t end;
      while ((end = pending_.find('\n')) != std::string::npos) {
        std::istringstream line(pending_.substr(0, end));
        pending_.erase(0, end + 1);
        long change = 0, count = 0;
        line >> change >> count;
        changes.emplace_back(change, count);
      }
    }
  }

  std::vector<std::pair<long, long>> changes;

private:
  int fd_;
  std::string pending_;
};

TEST_F(BasketKillTest, AKillBetweenTwoChangesLosesNeither) {
  auto file = (folder() / "child-defaults.sqlite").string();
  for (long enough : {5L, 23L, 40L}) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string program = BASKET_CHANGE_CHILD;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ChangeReader reader(pipeFds[0]);
    reader.readUntil(enough);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child goes on changing until the signal lands: what it told before it died is still in the pipe.
    reader.readUntil(std::numeric_limits<long>::max());
    close(pipeFds[0]);
    const auto& changes = reader.changes;
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(WIFSIGNALED(status));

    // The next start reads the basket the child left: whole, and at least its last reported change.
    platform::foundation::UserDefaults::setStandardPath(file);
    log->clear();
    auto& cart = makeEngine();
    EXPECT_FALSE(log->contains("Stored basket dropped")) << logText();
    EXPECT_GE(cart.totalCartCount.get(), changes.back().second);
    EXPECT_LE(cart.totalCartCount.get(), changes.back().second + 1) << "at most the change under way";
    EXPECT_EQ(cart.restaurant.get().id, 1);
    std::int64_t units = 0;
    for (const auto& line : cart.arrCartItem) units += line->itemQuauntity;
    EXPECT_EQ(units, cart.totalCartCount.get());
    engine.reset();
    platform::foundation::UserDefaults::setStandardPath(folder() / "defaults.sqlite");
  }
}

}  // namespace basket_kill_tests
}  // namespace yumbora::testing
