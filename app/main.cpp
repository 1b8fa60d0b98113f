#include <string>
#include <vector>

#include "app/batch.h"
#include "app/startup.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
  // Before any file is opened: a report must never become standard output.
  host::ReserveStandardDescriptors();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto status = sumvelta::RunBatchCommand(args)) return *status;
  return sumvelta::RunDesktop(args);
}
