#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

#include "BasketFixture.h"

extern char** environ;

namespace yumbora::testing {
namespace basket_kill_tests {

class BasketKillTest : public BasketTest {};

// Reads the child's lines until `enough` changes were reported (or it ends or a minute passes).
std::vector<std::pair<long, long>> readChanges(int fd, long enough) {
  std::vector<std::pair<long, long>> changes;
  std::string pending;
  char buffer[256];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    auto got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    std::size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::istringstream line(pending.substr(0, end));
      pending.erase(0, end + 1);
      long change = 0, count = 0;
      line >> change >> count;
      changes.emplace_back(change, count);
    }
    if (!changes.empty() && changes.back().first >= enough) break;
  }
  return changes;
}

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
    auto changes = readChanges(pipeFds[0], enough);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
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
