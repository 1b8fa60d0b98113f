#include "desktop/lab_sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "fileio/new_file.h"
#include "graph/run_sheet.h"
#include "methodio/input_source.h"

namespace sumvelta {

namespace {

LabSheetFailure Failed(LabSheetFailure::Step step, const std::string& path, int error) {
  return {.step = step, .path = path, .error = error, .is_input = false};
}

// A device, a pipe or a terminal: written as it is, never replaced.
std::optional<LabSheetFailure> WriteDirectly(const std::string& path, const std::string& target,
                                             std::string_view html) {
  // O_NONBLOCK: a FIFO without a reader is an error, not a wait.
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(LabSheetFailure::Step::kCreate, path, errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  int error = fileio::WriteAll(fd, html);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) return Failed(LabSheetFailure::Step::kWrite, path, error);
  return std::nullopt;
}

}  // namespace

std::string LabSheetFileName(std::string_view input_name) {
  std::filesystem::path name{std::string(input_name)};
  if (name.filename().empty()) return "default.html";
  name.replace_extension(".html");
  return name.string();
}

std::string LastRunLabSheet(const LastRun& run, expr::Session& session) {
  if (run.steps_aside.empty()) return RunSheetHtml(run.trace, run.report, session);
  // The sheet takes the report's standard lines and its Steps lines apart
  // again, so the lines kept aside can follow the report.
  std::string text = run.report;
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += run.steps_aside;
  return RunSheetHtml(run.trace, text, session);
}

std::optional<LabSheetFailure> WriteLabSheetFile(const std::string& path, std::string_view html,
                                                 const std::string& input_name) {
  if (const std::optional<FileIdentity> input = RegularFileIdentity(input_name)) {
    if (const std::optional<FileIdentity> target = RegularFileIdentity(path);
        target && *target == *input) {
      return LabSheetFailure{
          .step = LabSheetFailure::Step::kCreate, .path = path, .error = 0, .is_input = true};
    }
  }
  // A symbolic link stays one: the file it points to is the one written.
  std::string target = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  bool exists = false;
  if (::stat(target.c_str(), &st) == 0) {
    exists = true;
    if (S_ISDIR(st.st_mode)) return Failed(LabSheetFailure::Step::kCreate, path, EISDIR);
    if (!S_ISREG(st.st_mode)) return WriteDirectly(path, target, html);
  } else if (errno != ENOENT) {
    return Failed(LabSheetFailure::Step::kCreate, path, errno);
  }
  fileio::NewFile file;
  if (const int error = file.Create(target, exists ? 0600 : 0666); error != 0) {
    return Failed(LabSheetFailure::Step::kCreate, path, error);
  }
  if (exists) {
    file.SetOwner(st.st_uid, st.st_gid);
    (void)file.SetMode(st.st_mode & 07777);
  }
  int error = file.Write(html);
  if (error == 0) error = file.Commit(true);
  if (error != 0) return Failed(LabSheetFailure::Step::kWrite, path, error);
  return std::nullopt;
}

}  // namespace sumvelta
