#include "methodio/form_records.h"

#include <gtest/gtest.h>

#include <string>

#include "methodio/input_file_writer.h"

namespace sumvelta {
namespace {

using namespace std::string_literals;

std::string Nuls(std::size_t n) {
  return std::string(n, '\0');
}

TEST(MemoTrim, CutsTrailingCharactersOutsideTheKeptSet) {
  const std::string digits255 = std::string(254, '1') + "7";
  const struct {
    std::string text;
    std::string kept;  // the buffer's text before the NUL characters
  } cases[] = {
      // A trailing blank and Enter: both go, the numbers stay.
      {"1 -6 11 -6 \n", "1 -6 11 -6"},
      {"1 -6 11 -6 \r\n", "1 -6 11 -6"},
      // Exactly 255 characters ending in a digit: nothing to cut.
      {digits255, digits255},
      // Blanks inside the text stop nothing but are not trailing.
      {"1 2\n3 4\t ", "1 2\n3 4"},
      // Apostrophe, comma, brackets, braces, DEL, TAB and bytes above 126.
      {"1 2\t',[]{}\x7f \xC3\xA9", "1 2"},
      // The neighbours of the excluded characters are kept.
      {"x&", "x&"},
      {"x(", "x("},
      {"x-", "x-"},
      {"x\\", "x\\"},
      {"x^", "x^"},
      {"x|", "x|"},
      {"x~", "x~"},
      {"x;", "x;"},
      // Nothing kept at all: the whole buffer becomes NUL.
      {" \n\t, ", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    FieldText memo;
    memo.Assign(c.text);
    memo.TrimForData();
    EXPECT_EQ(memo.buffer(), c.kept + Nuls(255 - c.kept.size())) << c.text;
    // The record keeps its length; its text no longer shows what was cut.
    EXPECT_EQ(memo.length(), c.text.size()) << c.text;
    EXPECT_EQ(memo.text(), c.kept) << c.text;
  }
}

TEST(MemoTrim, OnlyDataMemosAreTrimmed) {
  FormRecord form(FormKind::kHorner);
  form.Assign(HornerForm::kCoefficients, "1 -6 11 -6 \n");
  form.Assign(HornerForm::kComments, "Keep my blank \n");
  const std::string file = ComposeInputFile(form);
  EXPECT_EQ(form[HornerForm::kCoefficients].text(), "1 -6 11 -6");
  EXPECT_EQ(form[HornerForm::kComments].text(), "Keep my blank \n");
  EXPECT_NE(file.find("\n1 -6 11 -6\n="), std::string::npos) << file;
  EXPECT_NE(file.find("=\nKeep my blank \n\n\nNote: "), std::string::npos) << file;
}

// A written input file is plain text: no memo brings the NUL characters of
// its buffer, and the file ends with a line end, with or without comments.
TEST(InputFileText, IsTextOnlyAndEndsWithALineEnd) {
  const std::string separator(53, '=');
  FormRecord bisection(FormKind::kBisection);
  bisection.Assign(BisectionForm::kEndpointA, "1");
  const std::string empty = ComposeInputFile(bisection);
  EXPECT_TRUE(empty.ends_with("\n" + separator + "\n\n")) << empty;
  EXPECT_EQ(empty.find("1\t # Endpoint A\n\t # Endpoint B\n"), 0u);

  bisection.Assign(BisectionForm::kComments, "Two lines\nof comment");
  EXPECT_TRUE(ComposeInputFile(bisection).ends_with(separator + "\nTwo lines\nof comment\n"));

  FormRecord neville(FormKind::kNeville);
  neville.Assign(NevilleForm::kPoints, "1 2\n3 4\n");
  neville.Assign(NevilleForm::kComments, "points");
  EXPECT_TRUE(ComposeInputFile(neville).ends_with(
      "\n1 2\n3 4\n" + separator + "\npoints\n\nNote: The list of Data Points is:\n\n1 2\n3 4\n"));

  FormRecord newton(FormKind::kNewton);
  for (const std::string& file : {empty, ComposeInputFile(bisection), ComposeInputFile(neville),
                                  ComposeInputFile(newton, "\r\n")}) {
    EXPECT_EQ(file.find('\0'), std::string::npos) << file;
  }
}

TEST(FormValues, ConvertToAndFromTheDialogsList) {
  const FormValues values = {"1"s, "2"s, "0.00001"s, "100"s, "x^2-2"s, "Two lines\nof comment"s};
  FormRecord form(FormKind::kBisection);
  ASSERT_TRUE(FromFormValues(values, form));
  EXPECT_EQ(form[BisectionForm::kTolerance].text(), "0.00001");
  EXPECT_EQ(form[BisectionForm::kComments].length(), 20);
  EXPECT_EQ(ToFormValues(form), values);

  // A new record gives every control an empty text.
  EXPECT_EQ(ToFormValues(FormRecord(FormKind::kGauss)), (FormValues{""s, ""s, ""s}));

  // After the writer trimmed a memo, the form shows the trimmed text.
  FormRecord gauss(FormKind::kGauss);
  ASSERT_TRUE(FromFormValues({"1"s, "2 4 \n"s, ""s}, gauss));
  ComposeInputFile(gauss);
  EXPECT_EQ(ToFormValues(gauss), (FormValues{"1"s, "2 4"s, ""s}));
}

TEST(FormValues, KeepAtMostEachControlsLimit) {
  FormRecord form(FormKind::kNewton);
  ASSERT_TRUE(
      FromFormValues({"12"s, std::string(300, 'q'), ""s, ""s, "0.000000001"s, "100"s, ""s}, form));
  EXPECT_EQ(form[NewtonForm::kEquations].text(), "1");
  EXPECT_EQ(form[NewtonForm::kFunctions].text(), std::string(255, 'q'));
  EXPECT_EQ(form[NewtonForm::kFunctions].length(), 255);
  EXPECT_EQ(form[NewtonForm::kTolerance].text(), "0.00000000");
}

TEST(FormValues, AListThatDoesNotFitLeavesTheRecordAlone) {
  FormRecord form(FormKind::kGauss);
  ASSERT_TRUE(FromFormValues({"3"s, "1 2"s, "c"s}, form));
  const FormRecord before = form;
  const FormValues wrong[] = {
      {"3"s, "1 2"s},                   // too few
      {"3"s, "1 2"s, "c"s, "d"s},       // too many
      {std::int64_t{3}, "1 2"s, "c"s},  // a number where a text belongs
  };
  for (const FormValues& values : wrong) {
    EXPECT_FALSE(FromFormValues(values, form));
    EXPECT_EQ(form, before);
  }
}

}  // namespace
}  // namespace sumvelta
