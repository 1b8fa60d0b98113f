/*
 * Offers the arguments to the batch command first and starts the desktop only when no status comes
 * back.
 */
#include <string>
#include <vector>

#include "app/batch.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto status = sumvelta::RunBatchCommand(args)) return *status;
  return sumvelta::RunDesktop(args);
}
