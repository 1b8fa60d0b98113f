// Replays seed inputs through a fuzz target without the fuzzing engine:
// linked with a target's source, it calls LLVMFuzzerTestOneInput once for
// every file named on the command line and every regular file in a
// directory named there (in name order). A target that finds a fault
// aborts, which fails the run; the seed it was given is the last one named
// on standard error. No seed at all is a failure too (a corpus that was not
// made).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Seeds(int argc, char** argv) {
  std::vector<fs::path> seeds;
  for (int i = 1; i < argc; ++i) {
    const fs::path path = argv[i];
    if (!fs::is_directory(path)) {
      seeds.push_back(path);
      continue;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    seeds.insert(seeds.end(), files.begin(), files.end());
  }
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> seeds = Seeds(argc, argv);
  if (seeds.empty()) {
    std::fprintf(stderr, "no seeds to replay\n");
    return 1;
  }
  for (const fs::path& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read the seed %s\n", seed.c_str());
      return 1;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::fprintf(stderr, "seed %s (%zu bytes)\n", seed.c_str(), bytes.size());
    // Like the engine, never a null pointer, not even for no bytes.
    static const std::uint8_t kNone = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
  }
  std::fprintf(stderr, "%zu seeds replayed\n", seeds.size());
  return 0;
}
