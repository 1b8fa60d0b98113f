#pragma once
// A method's plain-text report, written from the start, line by line.
//
// The report is composed whole in memory; the file is written only when it
// is closed, and then all at once. Where it goes:
// - a new file, which replaces the report's name in one step once it is
//   complete (a run that never closes it, or fails to write it, leaves the
//   previous report whole). A symlink of the user's own (or the system's) is
//   followed and its target replaced, so the link stays a link; a link that
//   belongs to someone else is replaced, never followed;
// - in a directory that takes no new file, an existing report that may be
//   written is rewritten in place, in one write once everything is known
//   (space is claimed first where the file system allows, so a full disk
//   leaves the old report as it was);
// - a device, a pipe, a terminal, anything under /dev or /proc, and the
//   program's own descriptors (/dev/stdout, /dev/fd/N, /proc/self/fd/N) are
//   written directly: nothing under /dev is ever replaced.
//
// Write failures (a full disk) are shown by Close() through the message sink.
// Nothing here ends the program.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "methodio/input_source.h"

namespace fileio {
class NewFile;
}

namespace sumvelta {

// Every Steps line of a report starts with this marker, so that the
// standard lines stay recognisable: a Steps report without its marked lines
// is the standard report.
inline constexpr std::string_view kStepMarker = "| ";

// A report's Steps lines alone (markers kept), and the report without them.
std::string StepsText(std::string_view report);
std::string StandardText(std::string_view report);

class Report {
 public:
  // path: where the report is written; shown_name: how messages name it.
  explicit Report(std::string path = "default.out", std::string shown_name = "DEFAULT.OUT");
  // A report that was never closed is dropped: the previous one stays.
  ~Report();
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  // Starts a new report (nothing is written before Close). On failure the
  // DOS-style error code says why: 3 when the directory is missing, 5 when
  // the report may not be written or is a directory, 6 for a descriptor of
  // the program that is not open for writing.
  OpenResult Create();
  bool is_open() const { return open_; }
  // True when writing the report would overwrite that file: the report's
  // name leads to it (by any spelling, hard link or symlink).
  bool WouldOverwrite(const FileIdentity& file) const;

  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});

  // A Steps report: the method adds its Steps lines (off by default).
  void set_steps(bool on) { steps_ = on; }
  // Whether the method composes its Steps lines: for a Steps report, or to
  // keep them aside.
  bool steps() const { return steps_ || keep_steps_aside_; }
  // One Steps line, the marker before it. Written at once at a line start;
  // otherwise held until the line being written ends, so that a Steps line
  // never splits a standard line. Nothing unless steps() is on, or kept
  // aside (see below).
  void WriteStep(std::string_view line);
  // With steps() off: the Steps lines are still composed, but kept apart
  // from the report (which is the standard one, to the byte) for whoever
  // wants them afterwards (the lab sheet of a run).
  void set_keep_steps_aside(bool on) { keep_steps_aside_ = on; }
  // The Steps lines kept aside since Create, each marked and ended.
  const std::string& steps_aside() const { return steps_aside_; }
  // A report kept in memory only: Create always succeeds and Close writes
  // no file.
  void set_memory_only(bool on) { memory_only_ = on; }
  // The text composed since Create, also after Close.
  const std::string& text() const { return text_; }
  // Writes the report and closes it; shows a message when it could not be
  // written whole: the previous report is then unchanged (a new file or a
  // rewrite that failed before it began), or the report is incomplete (a
  // device or a pipe, or a rewrite that failed part way).
  void Close();

  // The report was ended by the success trailer.
  bool completed() const { return completed_; }
  void MarkCompleted() { completed_ = true; }
  bool write_failed() const { return write_error_ != 0; }
  bool at_line_start() const { return at_line_start_; }
  const std::string& path() const { return path_; }
  const std::string& shown_name() const { return shown_name_; }

 private:
  enum class Route : std::uint8_t { kNewFile, kInPlace, kDirect, kMemory };
  OpenResult CreateNewFile(const std::string& target, int mode);
  OpenResult OpenDirect(const std::string& target);
  // 0, or the errno value of the failed write; unchanged tells whether the
  // old file was left as it was.
  int WriteOut(bool& unchanged);
  void Discard();
  void Append(std::string_view text);

  std::string path_;
  std::string shown_name_;
  std::string text_;         // the report so far
  std::string held_steps_;   // Steps lines waiting for the current line's end
  std::string steps_aside_;  // Steps lines kept apart from the report
  Route route_ = Route::kNewFile;
  std::unique_ptr<fileio::NewFile> new_file_;
  int fd_ = -1;              // in place or direct: the file written
  bool owns_fd_ = false;     // false for a descriptor of the program itself
  bool had_report_ = false;  // a previous report is there to keep
  bool open_ = false;
  bool completed_ = false;
  bool at_line_start_ = true;
  bool steps_ = false;
  bool keep_steps_aside_ = false;
  bool memory_only_ = false;
  int compose_error_ = 0;  // memory ran out while the report was composed
  int write_error_ = 0;
};

}  // namespace sumvelta
