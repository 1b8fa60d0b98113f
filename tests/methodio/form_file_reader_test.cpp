// Input files read back into their forms: every method's example through
// the writer and back, every form-written golden file, and the files the
// reading stops in.

#include "methodio/form_file_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "methodio/input_file_writer.h"
#include "methods/catalogue.h"
#include "tests/support/scratch_directory.h"

namespace sumvelta {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

const fs::path kSource = SUMVELTA_SOURCE_DIR;

std::string Written(FormRecord record) {
  return ComposeInputFile(record);
}

std::string WithLf(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Every method's example, read into its form and written: that file read
// and written again gives the same bytes, and the same record.
TEST(FormFileReader, WriterFileFormWriterGivesTheSameBytesForEveryMethod) {
  for (const MethodInfo& method : AllMethods()) {
    SCOPED_TRACE(method.batch_name);
    const FormFileReading example = ReadFormFile(
        method.form, ReadAll(kSource / "examples" / (std::string(method.batch_name) + ".in")));
    ASSERT_FALSE(example.failure) << "line " << example.failure->line;
    const std::string file = Written(example.record);
    const FormFileReading again = ReadFormFile(method.form, file);
    EXPECT_FALSE(again.failure);
    EXPECT_EQ(again.record, example.record);
    EXPECT_EQ(Written(again.record), file);
    // Every field but the Comments held something in the example.
    for (std::size_t slot = 0; slot + 1 < example.record.size(); ++slot) {
      EXPECT_FALSE(example.record[slot].text().empty()) << "slot " << slot;
    }
  }
}

// A file the program's forms wrote (a DOS program's, CR LF) comes back as
// the record that writes it, unless its method's readers stop in it (a
// count out of range, a block that does not hold its count).
TEST(FormFileReader, EveryFormWrittenGoldenFileComesBackWhole) {
  int files = 0;
  int refused = 0;
  for (const MethodInfo& method : AllMethods()) {
    const fs::path dir = kSource / "tests" / "golden" / method.batch_name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() != ".in") continue;
      const std::string text = ReadAll(entry.path());
      if (text.find(kInputFileSeparator) == std::string::npos) continue;  // written by hand
      if (text.find('\0') != std::string::npos) continue;  // the old writer's NUL padding
      SCOPED_TRACE(entry.path().string());
      const FormFileReading reading = ReadFormFile(method.form, text);
      if (reading.failure) {
        ++refused;
        continue;
      }
      EXPECT_EQ(Written(reading.record), WithLf(text));
      ++files;
    }
  }
  EXPECT_GT(files, 10);
  EXPECT_LT(refused, files);
}

TEST(FormFileReader, AFileTheReadersStopInKeepsWhatCameBefore) {
  const struct {
    const char* what;
    FormKind kind;
    std::string text;
    std::size_t slot;  // of the failure
    int line;
    bool too_long;
    const char* kept;  // the field before it
  } cases[] = {
      {"a count that is no number", FormKind::kHorner, "0\n1e-10\n50\nthree\n1 2 3 4\n",
       HornerForm::kDegree, 4, false, "50"},
      {"a bad number in a block", FormKind::kMatrixSum, "2\n2\n1 2\n3 x\n5 6\n7 8\n",
       MatrixSumForm::kA, 4, false, "2"},
      {"a count its field refuses", FormKind::kGauss, "41\n1 2 3\n", GaussForm::kSystem, 2, false,
       "41"},
      {"a function too long for its field", FormKind::kBisection,
       "1\n2\n0.1\n9\n" + std::string(43, 'x') + "\n", BisectionForm::kFunction, 5, true, "9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FormFileReading reading = ReadFormFile(c.kind, c.text);
    ASSERT_TRUE(reading.failure);
    EXPECT_EQ(reading.failure->slot, c.slot);
    EXPECT_EQ(reading.failure->line, c.line);
    EXPECT_EQ(reading.failure->too_long, c.too_long);
    EXPECT_EQ(reading.record[c.slot - 1].text(), c.kept);
    EXPECT_TRUE(reading.record[c.slot].text().empty());
  }
}

// What the method's own reader refuses (an endpoint that is no formula, an
// item missing at the end) fails its field; fields after it are emptied,
// and the Comments stay.
TEST(FormFileReader, TheMethodsOwnReaderNamesTheFieldItStoppedIn) {
  FormFileReading reading = ReadFormFile(
      FormKind::kEuler, "0\n2*\n10\ny\n1\n" + std::string(kInputFileSeparator) + "\nkept\n");
  ASSERT_FALSE(reading.failure);
  reading.FailAt(5);  // after "0\n2*\n": the line of Endpoint B
  ASSERT_TRUE(reading.failure);
  EXPECT_EQ(reading.failure->slot, EulerForm::kEndpointB);
  EXPECT_EQ(reading.failure->line, 2);
  EXPECT_EQ(reading.record[EulerForm::kEndpointA].text(), "0");
  EXPECT_TRUE(reading.record[EulerForm::kFunction].text().empty());
  EXPECT_EQ(reading.record[EulerForm::kComments].text(), "kept");

  // Past the end: the first item that had nothing to read.
  FormFileReading short_file = ReadFormFile(FormKind::kEuler, "0\n2\n10\ny\n");
  short_file.FailAt(short_file.text.size() + 1);
  ASSERT_TRUE(short_file.failure);
  EXPECT_EQ(short_file.failure->slot, EulerForm::kInitialCondition);
  EXPECT_EQ(short_file.failure->line, 5);  // one past the last line
  EXPECT_EQ(short_file.record[EulerForm::kFunction].text(), "y");
}

TEST(FormFileReader, LinesWrittenByHandLoseTheirCommentsAndKeepTheirLineEnds) {
  const FormFileReading reading =
      ReadFormFile(FormKind::kHorner,
                   "0.5   # start\r\n1e-10 ; tol\r\n50\r\n\r\n 3\t# degree\r\n1 -6\r\n11 -6\r\n" +
                       std::string(kInputFileSeparator) + "\r\nTwo\r\nlines\r\n");
  ASSERT_FALSE(reading.failure);
  EXPECT_EQ(reading.record[HornerForm::kInitialApproximation].text(), "0.5");
  EXPECT_EQ(reading.record[HornerForm::kTolerance].text(), "1e-10");
  EXPECT_EQ(reading.record[HornerForm::kDegree].text(), "3");
  EXPECT_EQ(reading.record[HornerForm::kCoefficients].text(), "1 -6\n11 -6");
  EXPECT_EQ(reading.record[HornerForm::kComments].text(), "Two\nlines");
}

}  // namespace
}  // namespace sumvelta
