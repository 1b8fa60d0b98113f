// Every form-written input file of the golden reports, made again by the
// form's writer from a filled record.
//
// The golden files are DOS files: CR LF line ends, also inside the memos.
// Each is read back into its form's record, field by field in data order;
// the writer with CR LF line ends must give the file byte for byte. The same
// record with the host's memo line ends, written by the form's writer as the
// program writes it (LF), must then give the golden report when the method
// runs on it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "methodio/input_file_writer.h"
#include "methodio/method_run.h"
#include "methods/catalogue.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using namespace std::string_literals;

const fs::path kGoldenRoot = fs::path(SUMVELTA_SOURCE_DIR) / "tests" / "golden";

std::string Replace(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Reads a DOS form-written file into a record. A single-line field is a line
// "text\t # label"; a data memo is its text and a line end, and its text is
// taken from the note block after the comments ("", "Note: ...", "", the text),
// where nothing else follows it; the Comments memo follows the separator line.
class FormFileReader {
 public:
  explicit FormFileReader(std::string_view file) : rest_(file) {}

  bool Read(FormRecord& form) {
    const auto fields = form.layout().fields;
    ReadNotes(static_cast<std::size_t>(
        std::count_if(fields.begin(), fields.end(),
                      [](const FormField& field) { return field.kind == FieldKind::kDataMemo; })));
    for (const FormField& field : fields) {
      switch (field.kind) {
        case FieldKind::kInputLine:
          ReadLine(form, field.slot);
          break;
        case FieldKind::kDataMemo:
          ReadMemo(form, field.slot);
          break;
        case FieldKind::kComments:
          ok_ = ok_ && Line() == kInputFileSeparator;
          form.Assign(field.slot, comments_);
          break;
      }
    }
    return ok_;
  }

 private:
  static constexpr std::string_view kNote = "\r\n\r\nNote: ";

  // The comments and the data memos' texts, from the part after the separator.
  void ReadNotes(std::size_t data_memos) {
    const std::string separator_line = "\r\n" + std::string(kInputFileSeparator) + "\r\n";
    const std::size_t separator = rest_.find(separator_line);
    ok_ = separator != std::string_view::npos && rest_.ends_with("\r\n");
    if (!ok_) return;
    std::string_view tail = rest_.substr(separator + separator_line.size());
    tail.remove_suffix(2);
    std::size_t note = data_memos == 0 ? tail.size() : tail.find(kNote);
    ok_ = note != std::string_view::npos;
    comments_ = tail.substr(0, note);
    for (std::size_t i = 0; ok_ && i < data_memos; ++i) {
      const std::size_t text = tail.find("\r\n\r\n", note + kNote.size());
      const std::size_t next = tail.find(kNote, note + kNote.size());
      ok_ = text != std::string_view::npos && text < next;
      if (!ok_) return;
      notes_.push_back(tail.substr(text + 4, std::min(next, tail.size()) - text - 4));
      note = next;
    }
    ok_ = ok_ && (data_memos == 0 || note == std::string_view::npos);
  }

  void ReadLine(FormRecord& form, std::size_t slot) {
    const std::string_view line = Line();
    const std::size_t comment = line.find("\t # ");
    ok_ = ok_ && comment != std::string_view::npos;
    form.Assign(slot, line.substr(0, std::min(comment, line.size())));
  }
  void ReadMemo(FormRecord& form, std::size_t slot) {
    ok_ = ok_ && next_note_ < notes_.size();
    if (!ok_) return;
    const std::string_view text = notes_[next_note_++];
    ok_ = rest_.starts_with(text) && rest_.substr(text.size()).starts_with("\r\n");
    if (!ok_) return;
    rest_.remove_prefix(text.size() + 2);
    form[slot].Assign(text);
  }
  std::string_view Line() {
    const std::size_t end = rest_.find("\r\n");
    if (end == std::string_view::npos) {
      ok_ = false;
      return {};
    }
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 2);
    return line;
  }

  std::string_view rest_;
  std::string_view comments_;
  std::vector<std::string_view> notes_;
  std::size_t next_note_ = 0;
  bool ok_ = true;
};

struct GoldenInput {
  std::string method;  // the folder, which is the method's batch name
  std::string name;    // the case, without ".in"
  fs::path folder;
};

// The golden inputs that a form writes: those with the separator line. The
// NUL-padded ones are earlier writers' files, kept to show they still read.
std::vector<GoldenInput> FormWrittenInputs() {
  std::vector<GoldenInput> inputs;
  for (const auto& dir : fs::directory_iterator(kGoldenRoot)) {
    if (!dir.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(dir.path())) {
      if (file.path().extension() != ".in") continue;
      const std::string text = ReadAll(file.path());
      if (text.find(kInputFileSeparator) == std::string::npos) continue;
      if (text.find('\0') != std::string::npos) continue;
      inputs.push_back({dir.path().filename().string(), file.path().stem().string(), dir.path()});
    }
  }
  std::sort(inputs.begin(), inputs.end(), [](const GoldenInput& a, const GoldenInput& b) {
    return std::tie(a.method, a.name) < std::tie(b.method, b.name);
  });
  return inputs;
}

// Runs the method in folder on the file "<name>.in" there, as the batch
// command does, and returns its report.
std::string RunMethodIn(const fs::path& folder, const GoldenInput& input) {
  const MethodInfo* method = FindMethod(input.method);
  if (method == nullptr || method->procedure == nullptr) return "no method " + input.method;
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  Report report((folder / "report.out").string());
  expr::Session session;
  RunMethod(method->procedure, input.name + ".in", report, session);
  fs::current_path(previous);
  return ReadAll(folder / "report.out");
}

class ScratchFolder {
 public:
  ScratchFolder()
      : path_(fs::temp_directory_path() / ("sumvelta-input-files-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~ScratchFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void CheckWriter(const GoldenInput& input, FormKind kind) {
  const std::string golden = ReadAll(input.folder / (input.name + ".in"));
  FormRecord form(kind);
  FormFileReader reader(golden);
  ASSERT_TRUE(reader.Read(form)) << "not a form-written file of its method";

  EXPECT_EQ(ComposeInputFile(form, "\r\n"), golden) << "the DOS file differs";

  // The memos as the host's memo hands them over, with LF line ends.
  for (const FormField& field : form.layout().fields) {
    if (field.kind != FieldKind::kInputLine) {
      form[field.slot].Assign(Replace(std::string(form[field.slot].text()), "\r\n", "\n"));
    }
  }
  ScratchFolder scratch;
  const FileOutcome written =
      WriteInputFile((scratch.path() / (input.name + ".in")).string(), form);
  ASSERT_TRUE(written.ok) << written.failure.lines.front();
  const std::string host = ReadAll(scratch.path() / (input.name + ".in"));
  EXPECT_EQ(host.find('\r'), std::string::npos) << "the host's file has CR characters";
  EXPECT_EQ(host.find('\0'), std::string::npos) << "the host's file has NUL characters";

  const std::string report = RunMethodIn(scratch.path(), input);
  EXPECT_TRUE(report == ReadAll(input.folder / (input.name + ".out")))
      << "the report of the written file differs:\n"
      << report;
}

class FormWriter : public ::testing::TestWithParam<GoldenInput> {};

TEST_P(FormWriter, GivesTheGoldenFileAndItsReport) {
  const GoldenInput& input = GetParam();
  const MethodInfo* method = FindMethod(input.method);
  ASSERT_NE(method, nullptr) << "no method " << input.method;
  CheckWriter(input, method->form);
}

std::string CaseName(const ::testing::TestParamInfo<GoldenInput>& info) {
  std::string name = info.param.method + "_" + info.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Golden, FormWriter, ::testing::ValuesIn(FormWrittenInputs()), CaseName);

// The values a dialog hands over, written by the form's writer: the list as
// typed (a trailing blank and Enter after the coefficients) gives the golden
// file, whose memo line holds the numbers only.
TEST(FormWriter, WritesWhatTheDialogHandedOver) {
  FormRecord form(FormKind::kHorner);
  ASSERT_TRUE(
      FromFormValues({"0"s, "1E-10"s, "50"s, "3"s, "1 -6 11 -6 \r\n"s, "(x-1)(x-2)(x-3)"s}, form));
  EXPECT_EQ(ComposeInputFile(form, "\r\n"),
            ReadAll(kGoldenRoot / "horner" / "cubic_three_roots.in"));
}

}  // namespace
}  // namespace sumvelta
