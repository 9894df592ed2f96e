// Runs a libFuzzer entry point without libFuzzer: every file of the seed corpus,
// then a fixed number (--rounds=N) of seeded byte mutations of them. The real fuzzing runs
// with `make fuzz` under clang.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::vector<std::uint8_t>> corpus;
  long rounds = 20000;
  for (int i = 1; i < argc; ++i) {
    std::string arg(argv[i]);
    if (arg.rfind("--rounds=", 0) == 0) {
      rounds = std::stol(arg.substr(9));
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
  for (long round = 0; round < rounds; ++round) {
    auto input = corpus[random() % corpus.size()];
    int edits = 1 + random() % 8;
    for (int e = 0; e < edits; ++e) {
      switch (random() % 3) {
        case 0:
          if (!input.empty()) input[random() % input.size()] = static_cast<std::uint8_t>(random());
          break;
        case 1:
          input.insert(input.begin() + (input.empty() ? 0 : random() % input.size()), static_cast<std::uint8_t>(random()));
          break;
        default:
          if (!input.empty()) input.erase(input.begin() + random() % input.size());
      }
    }
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("replayed %zu seeds and %ld mutations\n", corpus.size(), rounds);
  return 0;
}
