#include <cstdio>
#include <string>
#include <vector>

#include "app/batch.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto status = sumvelta::RunBatchCommand(args)) return *status;
  std::fprintf(stderr,
               "sumvelta: the desktop is not available in this build yet; "
               "use --run or --eval (see sumvelta --help)\n");
  return 2;
}
