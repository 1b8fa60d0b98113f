#pragma once
// The data records of the method forms: one per form type, holding what the
// form showed when it was last closed with OK or Graph. Each field is one
// control of the form, in the form's data order: an input line is a text of
// at most its limit, a memo a 16-bit length and a 255-character buffer that
// holds the text and NUL characters after it. A new record is all zero (every
// field empty).
//
// A dialog hands its values over as a list in control order (input lines and
// memos as their text); ToFormValues and FromFormValues convert between that
// list and a record.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace sumvelta {

// One control's value as the windowing layer's dialogs exchange it, and a
// dialog's values in control order (the same types as its data record).
using FormValue = std::variant<std::int64_t, std::string>;
using FormValues = std::vector<FormValue>;

// The text of an input line of at most Limit characters.
template <std::size_t Limit>
class FieldText {
  static_assert(Limit >= 1 && Limit <= 255, "an input line's text has a one-byte length");

 public:
  static constexpr std::size_t kLimit = Limit;

  FieldText() = default;

  std::string_view text() const { return {chars_.data(), length_}; }
  // Keeps the first Limit characters of text.
  void Assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), Limit);
    chars_.fill('\0');
    std::copy_n(text.data(), n, chars_.begin());
    length_ = static_cast<std::uint8_t>(n);
  }

  bool operator==(const FieldText&) const = default;

 private:
  std::uint8_t length_ = 0;
  std::array<char, Limit> chars_{};
};

// The text of a memo: a length and a buffer of exactly 255 characters, the
// text first and NUL characters after it.
class MemoText {
 public:
  static constexpr std::size_t kSize = 255;

  MemoText() = default;

  std::uint16_t length() const { return length_; }
  // All 255 characters, as the record holds them.
  std::string_view buffer() const { return {buffer_.data(), kSize}; }
  // The memo's text: its first length characters without the NUL characters
  // that trimming left at their end.
  std::string_view text() const;
  // Keeps the first 255 characters of text; NUL characters fill the rest.
  void Assign(std::string_view text);
  // Trims a data memo before it is written: from the last character of the
  // buffer backwards, every character outside the kept set becomes NUL, and
  // the first character of the set stops the trim. The kept set is every
  // printable character except the blank ' , [ ] { } (codes 33-38, 40-43,
  // 45-90, 92, 94-122, 124, 126). The length is left as it was.
  void TrimForData();

  bool operator==(const MemoText&) const = default;

 private:
  std::uint16_t length_ = 0;
  std::array<char, kSize> buffer_{};
};

// True for the characters that trimming a data memo keeps.
constexpr bool IsKeptByTrim(unsigned char c) {
  return (c >= 33 && c <= 126) && c != '\'' && c != ',' && c != '[' && c != ']' && c != '{' &&
         c != '}';
}

// Each record lists its fields in data order through Fields(), so that the
// conversions below and a form's controls map one to one.

// "Form2_1Dlg" (type 5001): the bisection method.
struct BisectionForm {
  FieldText<10> endpoint_a;
  FieldText<10> endpoint_b;
  FieldText<10> tolerance;
  FieldText<5> max_iterations;
  FieldText<42> function;
  MemoText comments;

  auto Fields() {
    return std::tie(endpoint_a, endpoint_b, tolerance, max_iterations, function, comments);
  }
  auto Fields() const {
    return std::tie(endpoint_a, endpoint_b, tolerance, max_iterations, function, comments);
  }
  bool operator==(const BisectionForm&) const = default;
};

// "Form2_6Dlg" (type 5005): Horner's method.
struct HornerForm {
  FieldText<10> initial_approximation;
  FieldText<10> tolerance;
  FieldText<5> max_iterations;
  FieldText<2> degree;
  MemoText coefficients;
  MemoText comments;

  auto Fields() {
    return std::tie(initial_approximation, tolerance, max_iterations, degree, coefficients,
                    comments);
  }
  auto Fields() const {
    return std::tie(initial_approximation, tolerance, max_iterations, degree, coefficients,
                    comments);
  }
  bool operator==(const HornerForm&) const = default;
};

// "Form3_1Dlg" (type 5007): Neville's iterated interpolation.
struct NevilleForm {
  FieldText<10> value;
  FieldText<3> point_count;
  MemoText points;
  MemoText comments;

  auto Fields() { return std::tie(value, point_count, points, comments); }
  auto Fields() const { return std::tie(value, point_count, points, comments); }
  bool operator==(const NevilleForm&) const = default;
};

// "Form4_1Dlg" (type 5010): the composite Simpson rule.
struct SimpsonForm {
  FieldText<10> endpoint_a;
  FieldText<10> endpoint_b;
  FieldText<5> subintervals;
  FieldText<42> function;
  MemoText comments;

  auto Fields() { return std::tie(endpoint_a, endpoint_b, subintervals, function, comments); }
  auto Fields() const { return std::tie(endpoint_a, endpoint_b, subintervals, function, comments); }
  bool operator==(const SimpsonForm&) const = default;
};

// "Form5_1Dlg" (type 5015): Euler's method.
struct EulerForm {
  FieldText<10> endpoint_a;
  FieldText<10> endpoint_b;
  FieldText<5> approximation_points;
  FieldText<40> function;
  FieldText<20> initial_condition;
  MemoText comments;

  auto Fields() {
    return std::tie(endpoint_a, endpoint_b, approximation_points, function, initial_condition,
                    comments);
  }
  auto Fields() const {
    return std::tie(endpoint_a, endpoint_b, approximation_points, function, initial_condition,
                    comments);
  }
  bool operator==(const EulerForm&) const = default;
};

// "FormM_1Dlg" and "FormM_2Dlg" (type 5018): matrix addition and
// subtraction share this record.
struct MatrixSumForm {
  FieldText<2> rows;
  FieldText<2> columns;
  MemoText a;
  MemoText b;
  MemoText comments;

  auto Fields() { return std::tie(rows, columns, a, b, comments); }
  auto Fields() const { return std::tie(rows, columns, a, b, comments); }
  bool operator==(const MatrixSumForm&) const = default;
};

// "FormM_3Dlg" (type 5019): matrix multiplication.
struct MatrixProductForm {
  FieldText<2> a_rows;
  FieldText<2> a_columns;
  MemoText a;
  FieldText<2> b_rows;
  FieldText<2> b_columns;
  MemoText b;
  MemoText comments;

  auto Fields() { return std::tie(a_rows, a_columns, a, b_rows, b_columns, b, comments); }
  auto Fields() const { return std::tie(a_rows, a_columns, a, b_rows, b_columns, b, comments); }
  bool operator==(const MatrixProductForm&) const = default;
};

// "Form6_1Dlg" (type 5022): Gaussian elimination.
struct GaussForm {
  FieldText<2> unknowns;
  MemoText system;
  MemoText comments;

  auto Fields() { return std::tie(unknowns, system, comments); }
  auto Fields() const { return std::tie(unknowns, system, comments); }
  bool operator==(const GaussForm&) const = default;
};

// "Form8_1Dlg" (type 5025): polynomial least squares. Its writer keeps no
// backup of the file it replaces.
struct LeastSquaresForm {
  FieldText<3> point_count;
  MemoText points;
  FieldText<10> degree;
  MemoText comments;

  auto Fields() { return std::tie(point_count, points, degree, comments); }
  auto Fields() const { return std::tie(point_count, points, degree, comments); }
  bool operator==(const LeastSquaresForm&) const = default;
};

// "Form9_1Dlg" (type 5028): the power method.
struct PowerForm {
  FieldText<2> dimension;
  MemoText matrix;
  MemoText guess;
  FieldText<10> tolerance;
  FieldText<5> max_iterations;
  MemoText comments;

  auto Fields() { return std::tie(dimension, matrix, guess, tolerance, max_iterations, comments); }
  auto Fields() const {
    return std::tie(dimension, matrix, guess, tolerance, max_iterations, comments);
  }
  bool operator==(const PowerForm&) const = default;
};

// "Form10_1Dlg" (type 5031): Newton's method for nonlinear systems.
struct NewtonForm {
  FieldText<1> equations;
  MemoText functions;
  MemoText derivatives;
  MemoText initial_vector;
  FieldText<10> tolerance;
  FieldText<5> max_iterations;
  MemoText comments;

  auto Fields() {
    return std::tie(equations, functions, derivatives, initial_vector, tolerance, max_iterations,
                    comments);
  }
  auto Fields() const {
    return std::tie(equations, functions, derivatives, initial_vector, tolerance, max_iterations,
                    comments);
  }
  bool operator==(const NewtonForm&) const = default;
};

// "Form11_1Dlg" (type 5032): the linear shooting method.
struct ShootingForm {
  FieldText<10> endpoint_a;
  FieldText<10> endpoint_b;
  FieldText<30> boundary_a;
  FieldText<30> boundary_b;
  FieldText<3> subintervals;
  FieldText<42> p;
  FieldText<42> q;
  FieldText<42> r;
  MemoText comments;

  auto Fields() {
    return std::tie(endpoint_a, endpoint_b, boundary_a, boundary_b, subintervals, p, q, r,
                    comments);
  }
  auto Fields() const {
    return std::tie(endpoint_a, endpoint_b, boundary_a, boundary_b, subintervals, p, q, r,
                    comments);
  }
  bool operator==(const ShootingForm&) const = default;
};

// "Form12_1Dlg" (type 5034): the Poisson finite-difference method.
struct PoissonForm {
  FieldText<10> endpoint_a;
  FieldText<10> endpoint_b;
  FieldText<10> endpoint_c;
  FieldText<10> endpoint_d;
  FieldText<2> mesh_rows;
  FieldText<2> mesh_columns;
  FieldText<10> tolerance;
  FieldText<5> max_iterations;
  FieldText<42> f;
  FieldText<30> u1;
  FieldText<30> u2;
  FieldText<30> u3;
  FieldText<30> u4;
  MemoText comments;

  auto Fields() {
    return std::tie(endpoint_a, endpoint_b, endpoint_c, endpoint_d, mesh_rows, mesh_columns,
                    tolerance, max_iterations, f, u1, u2, u3, u4, comments);
  }
  auto Fields() const {
    return std::tie(endpoint_a, endpoint_b, endpoint_c, endpoint_d, mesh_rows, mesh_columns,
                    tolerance, max_iterations, f, u1, u2, u3, u4, comments);
  }
  bool operator==(const PoissonForm&) const = default;
};

// The values to copy into a form's controls, in data order.
template <class Form>
FormValues ToFormValues(const Form& form) {
  FormValues values;
  std::apply([&](const auto&... field) { (values.emplace_back(std::string(field.text())), ...); },
             form.Fields());
  return values;
}

// Takes the values a form's controls handed back (one text per field, in data
// order). False, and the record unchanged, when they do not fit the record.
template <class Form>
bool FromFormValues(const FormValues& values, Form& form) {
  constexpr std::size_t kCount = std::tuple_size_v<decltype(form.Fields())>;
  if (values.size() != kCount) return false;
  if (!std::all_of(values.begin(), values.end(),
                   [](const FormValue& v) { return std::holds_alternative<std::string>(v); })) {
    return false;
  }
  std::size_t next = 0;
  std::apply([&](auto&... field) { (field.Assign(std::get<std::string>(values[next++])), ...); },
             form.Fields());
  return true;
}

}  // namespace sumvelta
