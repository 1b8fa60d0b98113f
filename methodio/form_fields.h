#pragma once
// The fields of every method form, each described once: its label on the
// form, the characters it keeps, the range its input line accepts, its help
// context and its caption in the input file. The table of a form lists its
// fields in data order, which is also the order of the form's controls, of
// its data record and of the lines of its input file; a field's slot is its
// place in that order. These tables drive the data records
// (methodio/form_records.h), the input-file writer
// (methodio/input_file_writer.h) and the form layouts, which add only where
// each control stands (resources/forms.cpp).
//
// The thirteen form types (FormKind) serve fourteen methods: matrix addition
// and subtraction share one form type and one record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sumvelta {

enum class FormKind : std::uint8_t {
  kBisection,
  kHorner,
  kNeville,
  kSimpson,
  kEuler,
  kMatrixSum,  // addition and subtraction
  kMatrixProduct,
  kGauss,
  kLeastSquares,
  kPower,
  kNewton,
  kShooting,
  kPoisson,
};
inline constexpr std::size_t kFormKindCount = 13;

enum class FieldKind : std::uint8_t {
  kInputLine,  // one line of the input file: the text, then "\t # " and the caption
  kDataMemo,   // numbers or formulas, trimmed and written as they are; repeated in a note
  kComments,   // the free text after the separator line, written as typed
};

// Every memo holds at most this many characters.
inline constexpr std::uint8_t kMemoLimit = 255;

struct FormField {
  std::uint8_t slot;  // the field's place in data order
  FieldKind kind;
  std::string_view label;  // hot key between tildes
  std::uint8_t limit;      // the characters the field keeps
  // An input line with max > 0 takes only whole numbers from min to max.
  long min = 0;
  long max = 0;
  std::uint16_t help = 0;
  // An input line's comment in the input file; a data memo's note title.
  std::string_view caption;
};

// The field's label as messages name it: "Polynomial ~D~egree:" is
// "Polynomial Degree".
inline std::string FieldName(const FormField& field) {
  std::string name;
  for (char c : field.label) {
    if (c != '~') name += c;
  }
  if (!name.empty() && name.back() == ':') name.pop_back();
  return name;
}

// An input line that takes any text of at most limit characters.
constexpr FormField TextField(std::uint8_t slot, std::string_view label, std::uint8_t limit,
                              std::uint16_t help, std::string_view caption) {
  return {slot, FieldKind::kInputLine, label, limit, 0, 0, help, caption};
}
// An input line that takes whole numbers from min to max only.
constexpr FormField NumberField(std::uint8_t slot, std::string_view label, std::uint8_t limit,
                                long min, long max, std::uint16_t help, std::string_view caption) {
  return {slot, FieldKind::kInputLine, label, limit, min, max, help, caption};
}
// A data memo, repeated after the comments under its note title.
constexpr FormField MemoField(std::uint8_t slot, std::string_view label, std::uint16_t help,
                              std::string_view note) {
  return {slot, FieldKind::kDataMemo, label, kMemoLimit, 0, 0, help, note};
}
// The Comments memo that every form ends with.
constexpr FormField CommentsField(std::uint8_t slot) {
  return {slot, FieldKind::kComments, "C~o~mments:", kMemoLimit, 0, 0, 371, {}};
}

// clang-format off

// "Form2_1Dlg": the bisection method.
struct BisectionForm {
  enum Slot : std::uint8_t { kEndpointA, kEndpointB, kTolerance, kMaxIterations, kFunction, kComments };
  static constexpr FormField kFields[] = {
      TextField(kEndpointA, "Endpoint ~A~:", 10, 323, "Endpoint A"),
      TextField(kEndpointB, "Endpoint ~B~:", 10, 323, "Endpoint B"),
      TextField(kTolerance, "~T~olerance:", 10, 324, "Tolerance"),
      NumberField(kMaxIterations, "Maximum ~I~terations:", 5, 1, 32767, 325, "Maximum Iterations"),
      TextField(kFunction, "~F~unction:", 42, 59, "Function"),
      CommentsField(kComments),
  };
};

// "Form2_6Dlg": Horner's method.
struct HornerForm {
  enum Slot : std::uint8_t { kInitialApproximation, kTolerance, kMaxIterations, kDegree, kCoefficients, kComments };
  static constexpr FormField kFields[] = {
      TextField(kInitialApproximation, "~I~nitial Approximation:", 10, 333, "Initial Approximation"),
      TextField(kTolerance, "~T~olerance:", 10, 324, "Tolerance"),
      NumberField(kMaxIterations, "~M~aximum Iterations:", 5, 1, 32767, 325, "Maximum Iterations"),
      NumberField(kDegree, "Polynomial ~D~egree:", 2, 1, 20, 334, "Coefficient Degree"),
      MemoField(kCoefficients, "Coefficient ~L~ist:", 337, "Note: The Coefficient List is:"),
      CommentsField(kComments),
  };
};

// "Form3_1Dlg": Neville's iterated interpolation.
struct NevilleForm {
  enum Slot : std::uint8_t { kValue, kPointCount, kPoints, kComments };
  static constexpr FormField kFields[] = {
      TextField(kValue, "~V~alue to Interpolate:", 10, 345, "Value to Interpolate"),
      NumberField(kPointCount, "~N~umber of Data Points:", 3, 1, 100, 340, "Number of Data Points"),
      MemoField(kPoints, "~L~ist of Data Points:", 342, "Note: The list of Data Points is:"),
      CommentsField(kComments),
  };
};

// "Form4_1Dlg": the composite Simpson rule.
struct SimpsonForm {
  enum Slot : std::uint8_t { kEndpointA, kEndpointB, kSubintervals, kFunction, kComments };
  static constexpr FormField kFields[] = {
      TextField(kEndpointA, "Endpoint ~A~:", 10, 323, "Endpoint A"),
      TextField(kEndpointB, "Endpoint ~B~:", 10, 323, "Endpoint B"),
      NumberField(kSubintervals, "~N~umber of Subintervals:", 5, 1, 32767, 327, "Number of SubIntervals"),
      TextField(kFunction, "~F~unction:", 42, 118, "Function"),
      CommentsField(kComments),
  };
};

// "Form5_1Dlg": Euler's method.
struct EulerForm {
  enum Slot : std::uint8_t { kEndpointA, kEndpointB, kApproximationPoints, kFunction, kInitialCondition, kComments };
  static constexpr FormField kFields[] = {
      TextField(kEndpointA, "EndPoint ~A~:", 10, 323, "Endpoint A"),
      TextField(kEndpointB, "EndPoint ~B~:", 10, 323, "Endpoint B"),
      NumberField(kApproximationPoints, "~N~umber of Approximation Points:", 5, 1, 32767, 349, "Number of Approximations"),
      TextField(kFunction, "~F~unction:", 40, 138, "Function"),
      TextField(kInitialCondition, "~I~nitial Condition f(a):", 20, 350, "Initial Condition f(a)"),
      CommentsField(kComments),
  };
};

// "FormM_1Dlg" and "FormM_2Dlg": matrix addition and subtraction.
struct MatrixSumForm {
  enum Slot : std::uint8_t { kRows, kColumns, kA, kB, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kRows, "~R~ow Dimension:", 2, 1, 40, 357, "Row Dimension"),
      NumberField(kColumns, "Co~l~umn Dimension:", 2, 1, 40, 358, "Column Dimension"),
      MemoField(kA, "~A~ Matrix:", 360, "Note: The A matrix is:"),
      MemoField(kB, "~B~ Matrix:", 360, "Note: The B matrix is:"),
      CommentsField(kComments),
  };
};

// "FormM_3Dlg": matrix multiplication.
struct MatrixProductForm {
  enum Slot : std::uint8_t { kARows, kAColumns, kA, kBRows, kBColumns, kB, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kARows, "A ~R~ow Dimension:", 2, 1, 40, 357, "Matrix A Row Dimension"),
      NumberField(kAColumns, "A Co~l~umn Dimension:", 2, 1, 40, 358, "Matrix A Column Dimension"),
      MemoField(kA, "~A~ Matrix:", 360, "Note: The A matrix is:"),
      NumberField(kBRows, "B Ro~w~ Dimension:", 2, 1, 40, 357, "Matrix B Row Dimension"),
      NumberField(kBColumns, "B Column D~i~mension:", 2, 1, 40, 358, "Matrix B Column Dimension"),
      MemoField(kB, "~B~ Matrix:", 360, "Note: The B matrix is:"),
      CommentsField(kComments),
  };
};

// "Form6_1Dlg": Gaussian elimination.
struct GaussForm {
  enum Slot : std::uint8_t { kUnknowns, kSystem, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kUnknowns, "~N~umber of Unknown Variables:", 2, 1, 40, 354, "Number of Unknowns"),
      MemoField(kSystem, "~S~ystem of Equations:", 359, "Note: The System Of Equations is:"),
      CommentsField(kComments),
  };
};

// "Form8_1Dlg": polynomial least squares.
struct LeastSquaresForm {
  enum Slot : std::uint8_t { kPointCount, kPoints, kDegree, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kPointCount, "~N~umber of Data Points:", 3, 1, 100, 341, "Number of Approximation Points"),
      MemoField(kPoints, "~L~ist of Data Points:", 343, "Note: the List of Approximation Points is:"),
      NumberField(kDegree, "~P~olynomial Degree:", 10, 1, 20, 335, "Polynomial Degree"),
      CommentsField(kComments),
  };
};

// "Form9_1Dlg": the power method.
struct PowerForm {
  enum Slot : std::uint8_t { kDimension, kMatrix, kGuess, kTolerance, kMaxIterations, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kDimension, "Matrix ~D~imension:", 2, 1, 40, 356, "Matrix Dimension"),
      MemoField(kMatrix, "~M~atrix:", 360, "Note: The matrix is:"),
      MemoField(kGuess, "~G~uess Eigenvector:", 363, "Note: The Initial guess eigenvector is:"),
      TextField(kTolerance, "~T~olerance:", 10, 324, "Tolerance"),
      NumberField(kMaxIterations, "Maximum ~I~terations:", 5, 1, 32767, 325, "Maximum Iterations"),
      CommentsField(kComments),
  };
};

// "Form10_1Dlg": Newton's method for nonlinear systems.
struct NewtonForm {
  enum Slot : std::uint8_t { kEquations, kFunctions, kDerivatives, kInitialVector, kTolerance, kMaxIterations, kComments };
  static constexpr FormField kFields[] = {
      NumberField(kEquations, "~N~umber of Non Linear Equations:", 1, 1, 9, 283, "Number of non-linear equations"),
      MemoField(kFunctions, "Non-~L~inear Functions:", 274, "Note: The non-linear system of equations is:"),
      MemoField(kDerivatives, "~P~artial Derivative Array Elements:", 275, "Note: The partial derivative equations are:"),
      MemoField(kInitialVector, "Initi~a~l Approximation Vector:", 332, "Note: The initial approximation vector is:"),
      TextField(kTolerance, "~T~olerance:", 10, 324, "Tolerance"),
      NumberField(kMaxIterations, "Maximum ~I~terations:", 5, 1, 32767, 325, "Maximum Iterations"),
      CommentsField(kComments),
  };
};

// "Form11_1Dlg": the linear shooting method.
struct ShootingForm {
  enum Slot : std::uint8_t { kEndpointA, kEndpointB, kBoundaryA, kBoundaryB, kSubintervals, kP, kQ, kR, kComments };
  static constexpr FormField kFields[] = {
      TextField(kEndpointA, "Endpoint ~A~:", 10, 323, "Endpoint A"),
      TextField(kEndpointB, "Endpoint ~B~:", 10, 323, "Endpoint B"),
      TextField(kBoundaryA, "y(a) - Bou~n~dary condition A:", 30, 351, "y(A) boundary condition"),
      TextField(kBoundaryB, "~y~(b) - Boundary condition B:", 30, 351, "y(B) boundary condition"),
      NumberField(kSubintervals, "Number of ~S~ubintervals:", 3, 1, 100, 328, "Number of Subintervals"),
      TextField(kP, "function ~p~(x):", 42, 289, "p(x)"),
      TextField(kQ, "function ~q~(x):", 42, 289, "q(x)"),
      TextField(kR, "function ~r~(x):", 42, 289, "r(x)"),
      CommentsField(kComments),
  };
};

// "Form12_1Dlg": the Poisson finite-difference method.
struct PoissonForm {
  enum Slot : std::uint8_t {
    kEndpointA, kEndpointB, kEndpointC, kEndpointD, kMeshRows, kMeshColumns, kTolerance,
    kMaxIterations, kF, kU1, kU2, kU3, kU4, kComments,
  };
  static constexpr FormField kFields[] = {
      TextField(kEndpointA, "Endpoint ~A~ (x variable):", 10, 323, "Endpoint A (x variable)"),
      TextField(kEndpointB, "Endpoint ~B~ (x variable):", 10, 323, "Endpoint B (x variable)"),
      TextField(kEndpointC, "End~p~oint C (y variable):", 10, 323, "Endpoint C (y variable)"),
      TextField(kEndpointD, "Endpoint ~D~ (y variable):", 10, 323, "Endpoint D (y variable)"),
      NumberField(kMeshRows, "Number of Mesh ~R~ows:", 2, 1, 40, 355, "Number of mesh rows"),
      NumberField(kMeshColumns, "Number of Mesh Col~u~mns:", 2, 1, 40, 355, "Number of mesh columns"),
      TextField(kTolerance, "~T~olerance:", 10, 324, "Tolerance"),
      NumberField(kMaxIterations, "Maximum ~I~terations:", 5, 1, 32767, 325, "Maximum Iterations"),
      TextField(kF, "~f~unction f(x,y):", 42, 307, "f(x,y)"),
      TextField(kU1, "u~1~(A,y):", 30, 308, "u1(A,y)"),
      TextField(kU2, "u~2~(B,y):", 30, 308, "u2(B,y)"),
      TextField(kU3, "u~3~(x,C):", 30, 308, "u3(x,C)"),
      TextField(kU4, "u~4~(x,D):", 30, 308, "u4(x,D)"),
      CommentsField(kComments),
  };
};

// clang-format on

// One form type: its fields and what holds for all of them.
struct FormLayout {
  FormKind kind;
  std::uint16_t stream_id;  // the form type's id in object streams (saved desktops)
  std::span<const FormField> fields;
  // The writer first keeps the file it replaces under its ".BAK" name.
  bool keeps_backup = true;
};

inline constexpr std::array<FormLayout, kFormKindCount> kFormLayouts = {{
    {FormKind::kBisection, 5001, BisectionForm::kFields},
    {FormKind::kHorner, 5005, HornerForm::kFields},
    {FormKind::kNeville, 5007, NevilleForm::kFields},
    {FormKind::kSimpson, 5010, SimpsonForm::kFields},
    {FormKind::kEuler, 5015, EulerForm::kFields},
    {FormKind::kMatrixSum, 5018, MatrixSumForm::kFields},
    {FormKind::kMatrixProduct, 5019, MatrixProductForm::kFields},
    {FormKind::kGauss, 5022, GaussForm::kFields},
    {FormKind::kLeastSquares, 5025, LeastSquaresForm::kFields, /*keeps_backup=*/false},
    {FormKind::kPower, 5028, PowerForm::kFields},
    {FormKind::kNewton, 5031, NewtonForm::kFields},
    {FormKind::kShooting, 5032, ShootingForm::kFields},
    {FormKind::kPoisson, 5034, PoissonForm::kFields},
}};

constexpr const FormLayout& FormLayoutOf(FormKind kind) {
  return kFormLayouts[static_cast<std::size_t>(kind)];
}

// The most fields a form has.
inline constexpr std::size_t kMaxFormFields = 14;

namespace detail {
// Each row stands at its kind's index; each field at its slot; every field
// fits a one-byte length; the Comments memo ends every form and is its only
// comments field.
constexpr bool FormLayoutsAreConsistent() {
  for (std::size_t k = 0; k < kFormLayouts.size(); ++k) {
    const FormLayout& layout = kFormLayouts[k];
    if (static_cast<std::size_t>(layout.kind) != k) return false;
    if (layout.fields.empty() || layout.fields.size() > kMaxFormFields) return false;
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
      const FormField& field = layout.fields[i];
      if (field.slot != i || field.limit == 0) return false;
      const bool last = i + 1 == layout.fields.size();
      if ((field.kind == FieldKind::kComments) != last) return false;
      if (field.kind != FieldKind::kInputLine && (field.limit != kMemoLimit || field.max != 0)) {
        return false;
      }
      if (field.min > field.max) return false;
    }
  }
  return true;
}
}  // namespace detail
static_assert(detail::FormLayoutsAreConsistent(), "a form's field table is out of order");

}  // namespace sumvelta
