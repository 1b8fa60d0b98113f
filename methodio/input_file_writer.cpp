#include "methodio/input_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <span>

#include "fileio/new_file.h"

namespace sumvelta {

namespace {

// An input file's text, item by item.
class InputFileText {
 public:
  explicit InputFileText(std::string_view line_end) : line_end_(line_end) {}

  void Field(const FieldText& field, std::string_view caption) {
    text_ += field.text();
    text_ += "\t # ";
    text_ += caption;
    text_ += line_end_;
  }
  // Memos are written as their text, never with the NUL characters that fill
  // the rest of the record's buffer: the file stays plain text.
  void DataMemo(FieldText& memo) {
    memo.TrimForData();
    text_ += memo.text();
    text_ += line_end_;
  }
  // The separator and the Comments memo as typed, with a line end.
  void Comments(const FieldText& memo) {
    text_ += kInputFileSeparator;
    text_ += line_end_;
    text_ += memo.text();
    text_ += line_end_;
  }
  // An empty line, the title, an empty line and the data memo again.
  void Note(std::string_view title, const FieldText& memo) {
    text_ += line_end_;
    text_ += title;
    text_ += line_end_;
    text_ += line_end_;
    text_ += memo.text();
    text_ += line_end_;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string_view line_end_;
  std::string text_;
};

}  // namespace

// The fields in data order, the Comments (the last field) after the
// separator, then a note for each data memo, in their order.
std::string ComposeInputFile(FormRecord& record, std::string_view line_end) {
  InputFileText file(line_end);
  const std::span<const FormField> fields = record.layout().fields;
  for (const FormField& field : fields) {
    switch (field.kind) {
      case FieldKind::kInputLine:
        file.Field(record[field.slot], field.caption);
        break;
      case FieldKind::kDataMemo:
        file.DataMemo(record[field.slot]);
        break;
      case FieldKind::kComments:
        file.Comments(record[field.slot]);
        break;
    }
  }
  for (const FormField& field : fields) {
    if (field.kind == FieldKind::kDataMemo) file.Note(field.caption, record[field.slot]);
  }
  return file.Take();
}

FileOutcome WriteInputFile(const std::string& name, FormRecord& record) {
  return SaveInputFile(name, ComposeInputFile(record), record.layout().keeps_backup);
}

namespace {

FileOutcome Failure(int errno_value, std::string_view what, const std::string& name) {
  return {false, {{FileErrorReason(errno_value), std::string(what), name}}};
}

constexpr std::string_view kUnableToWrite = "Unable to write input file:";

}  // namespace

FileOutcome SaveInputFile(const std::string& name, std::string_view text, bool keep_backup) {
  const std::filesystem::path path(name);
  if (!path.has_filename()) return Failure(ENOENT, kUnableToWrite, name);

  // Only a file is replaced: never a directory, a device or a pipe.
  struct stat st {};
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return Failure(EACCES, kUnableToWrite, name);
  // Without a copy (no backup wanted, or a ".BAK" name) the file is written
  // over: only as its permissions allow, and it keeps them. A file that is
  // kept as ".BAK" makes way for a new one with the usual permissions.
  const std::string backup = keep_backup ? BackupName(name) : std::string();
  const bool written_over = exists && backup.empty();
  if (written_over && ::access(name.c_str(), W_OK) != 0) {
    return Failure(errno, kUnableToWrite, name);
  }

  fileio::NewFile file;
  int error = file.Create(name, 0666);
  if (error == 0 && written_over) error = file.SetMode(st.st_mode & 07777);
  if (error == 0) error = file.Write(text);
  // On disk before it replaces the old file, so that a crash leaves the old
  // file or the whole new one, never an empty one.
  if (error == 0 && ::fsync(file.fd()) != 0 && errno != EINVAL) error = errno;
  if (error != 0) return Failure(error, kUnableToWrite, name);

  if (!backup.empty()) {
    FileOutcome kept = BackupInputFile(name);
    if (!kept.ok) return kept;
  }
  if ((error = file.Commit(false)) != 0) {
    // Put the previous file back where the method would look for it.
    if (exists && !backup.empty()) std::rename(backup.c_str(), name.c_str());
    return Failure(error, kUnableToWrite, name);
  }
  return {};
}

}  // namespace sumvelta
