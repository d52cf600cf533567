// A bounded stand-in for a coverage-guided fuzzer's driver: feeds the target
// its seed inputs, then random mutations of them, for a fixed time. Runs
// under any compiler, so `make test` exercises every decoder under the
// sanitizers. Pass file paths to replay specific inputs.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> mutate(std::vector<uint8_t> input, std::mt19937& rng) {
  std::uniform_int_distribution<int> op(0, 4);
  std::uniform_int_distribution<int> byte(0, 255);
  const int rounds = 1 + static_cast<int>(rng() % 8);
  for (int r = 0; r < rounds; ++r) {
    const size_t pos = input.empty() ? 0 : rng() % (input.size() + 1);
    switch (op(rng)) {
      case 0: input.insert(input.begin() + static_cast<long>(pos), static_cast<uint8_t>(byte(rng))); break;
      case 1: if (pos < input.size()) input.erase(input.begin() + static_cast<long>(pos)); break;
      case 2: if (pos < input.size()) input[pos] = static_cast<uint8_t>(byte(rng)); break;
      case 3: if (pos < input.size()) input[pos] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
      case 4: input.resize(rng() % (input.size() + 16)); break;
    }
  }
  return input;
}

}  // namespace

// Seeds a target may provide (weak: a target without seeds starts from empty input).
extern "C" __attribute__((weak)) const char* const* mirevoFuzzSeeds(size_t* count);

int main(int argc, char** argv) {
  double seconds = 3;
  std::vector<std::vector<uint8_t>> corpus{{}};
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) {
      seconds = std::stod(argv[i] + 10);
    } else {
      files.emplace_back(argv[i]);
    }
  }
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(data.data(), data.size());
  }
  if (!files.empty()) return 0;
  if (mirevoFuzzSeeds) {
    size_t n = 0;
    const char* const* seeds = mirevoFuzzSeeds(&n);
    for (size_t i = 0; i < n; ++i) corpus.emplace_back(seeds[i], seeds[i] + std::strlen(seeds[i]));
  }
  std::mt19937 rng(12345);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  size_t runs = 0;
  for (const auto& seed : corpus) {
    LLVMFuzzerTestOneInput(seed.data(), seed.size());
    ++runs;
  }
  while (std::chrono::steady_clock::now() < deadline) {
    auto input = mutate(corpus[rng() % corpus.size()], rng);
    LLVMFuzzerTestOneInput(input.data(), input.size());
    if (input.size() < 4096 && corpus.size() < 256 && rng() % 16 == 0) corpus.push_back(input);
    ++runs;
  }
  std::printf("fuzz: %zu runs, no failure\n", runs);
  return 0;
}
