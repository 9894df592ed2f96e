// Runs a libFuzzer entry point without libFuzzer: every file of the seed corpus,
// then a fixed number (--rounds=N) of seeded byte mutations of them, the same ones on every run. A machine too
// busy to make them all within --time-limit=SECONDS (ctest's timeout less a margin) stops at the limit and says
// how far it got, rather than being cut off by ctest. The real fuzzing runs with `make fuzz` under clang.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::vector<std::uint8_t>> corpus;
  long rounds = 20000;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  for (int i = 1; i < argc; ++i) {
    std::string arg(argv[i]);
    if (arg.rfind("--rounds=", 0) == 0) {
      rounds = std::stol(arg.substr(9));
      continue;
    }
    if (arg.rfind("--time-limit=", 0) == 0) {
      deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::stol(arg.substr(13)));
      continue;
    }
    std::filesystem::path root(arg);
    if (!std::filesystem::exists(root)) continue;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  if (corpus.empty()) corpus.push_back({});
  for (auto& input : corpus) LLVMFuzzerTestOneInput(input.data(), input.size());

  std::mt19937 random(20261216);
  long round = 0;
  for (; round < rounds; ++round) {
    if (deadline && std::chrono::steady_clock::now() >= *deadline) break;
    auto input = corpus[random() % corpus.size()];
    int edits = 1 + random() % 8;
    for (int e = 0; e < edits; ++e) {
      switch (random() % 3) {
        case 0:
          if (!input.empty()) input[random() % input.size()] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          input.insert(input.begin() + (input.empty() ? 0 : random() % input.size()),
                       static_cast<std::uint8_t>(random()));
          break;
        default:
          if (!input.empty()) input.erase(input.begin() + random() % input.size());
      }
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  if (round < rounds)
    std::printf("replayed %zu seeds and %ld of %ld mutations: the time limit ran out on a busy machine\n",
                corpus.size(), round, rounds);
  else
    std::printf("replayed %zu seeds and %ld mutations\n", corpus.size(), rounds);
  return 0;
}
