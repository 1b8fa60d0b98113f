#include <string>
#include <vector>

#include "app/batch.h"
#include "app/startup.h"
#include "fileio/signals.h"
#include "platform/host/host.h"

int main(int argc, char** argv) {
  // Before any file is opened: a report must never become standard output.
  host::ReserveStandardDescriptors();
  // A file-size limit (ulimit -f) makes a write fail with a message instead
  // of ending the program, on the desktop and in the batch commands alike.
  fileio::FailWritesPastTheSizeLimit();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto status = sumvelta::RunBatchCommand(args)) return *status;
  return sumvelta::RunDesktop(args);
}
