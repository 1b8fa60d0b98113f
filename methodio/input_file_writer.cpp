#include "methodio/input_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "fileio/new_file.h"

namespace sumvelta {

namespace {

// An input file's text, item by item.
class InputFileText {
 public:
  explicit InputFileText(std::string_view line_end) : line_end_(line_end) {}

  template <std::size_t Limit>
  void Field(const FieldText<Limit>& field, std::string_view label) {
    text_ += field.text();
    text_ += "\t # ";
    text_ += label;
    text_ += line_end_;
  }
  // Memos are written as their text, never with the NUL characters that fill
  // the rest of the record's buffer: the file stays plain text.
  void DataMemo(MemoText& memo) {
    memo.TrimForData();
    text_ += memo.text();
    text_ += line_end_;
  }
  // The separator and the Comments memo as typed, with a line end.
  void Comments(const MemoText& memo) {
    text_ += kInputFileSeparator;
    text_ += line_end_;
    text_ += memo.text();
    text_ += line_end_;
  }
  // An empty line, the title, an empty line and the data memo again.
  void Note(std::string_view title, const MemoText& memo) {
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

std::string ComposeInputFile(BisectionForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.endpoint_a, "Endpoint A");
  file.Field(form.endpoint_b, "Endpoint B");
  file.Field(form.tolerance, "Tolerance");
  file.Field(form.max_iterations, "Maximum Iterations");
  file.Field(form.function, "Function");
  file.Comments(form.comments);
  return file.Take();
}

std::string ComposeInputFile(HornerForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.initial_approximation, "Initial Approximation");
  file.Field(form.tolerance, "Tolerance");
  file.Field(form.max_iterations, "Maximum Iterations");
  file.Field(form.degree, "Coefficient Degree");
  file.DataMemo(form.coefficients);
  file.Comments(form.comments);
  file.Note("Note: The Coefficient List is:", form.coefficients);
  return file.Take();
}

std::string ComposeInputFile(NevilleForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.value, "Value to Interpolate");
  file.Field(form.point_count, "Number of Data Points");
  file.DataMemo(form.points);
  file.Comments(form.comments);
  file.Note("Note: The list of Data Points is:", form.points);
  return file.Take();
}

std::string ComposeInputFile(SimpsonForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.endpoint_a, "Endpoint A");
  file.Field(form.endpoint_b, "Endpoint B");
  file.Field(form.subintervals, "Number of SubIntervals");
  file.Field(form.function, "Function");
  file.Comments(form.comments);
  return file.Take();
}

std::string ComposeInputFile(EulerForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.endpoint_a, "Endpoint A");
  file.Field(form.endpoint_b, "Endpoint B");
  file.Field(form.approximation_points, "Number of Approximations");
  file.Field(form.function, "Function");
  file.Field(form.initial_condition, "Initial Condition f(a)");
  file.Comments(form.comments);
  return file.Take();
}

std::string ComposeInputFile(MatrixSumForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.rows, "Row Dimension");
  file.Field(form.columns, "Column Dimension");
  file.DataMemo(form.a);
  file.DataMemo(form.b);
  file.Comments(form.comments);
  file.Note("Note: The A matrix is:", form.a);
  file.Note("Note: The B matrix is:", form.b);
  return file.Take();
}

std::string ComposeInputFile(MatrixProductForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.a_rows, "Matrix A Row Dimension");
  file.Field(form.a_columns, "Matrix A Column Dimension");
  file.DataMemo(form.a);
  file.Field(form.b_rows, "Matrix B Row Dimension");
  file.Field(form.b_columns, "Matrix B Column Dimension");
  file.DataMemo(form.b);
  file.Comments(form.comments);
  file.Note("Note: The A matrix is:", form.a);
  file.Note("Note: The B matrix is:", form.b);
  return file.Take();
}

std::string ComposeInputFile(GaussForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.unknowns, "Number of Unknowns");
  file.DataMemo(form.system);
  file.Comments(form.comments);
  file.Note("Note: The System Of Equations is:", form.system);
  return file.Take();
}

std::string ComposeInputFile(LeastSquaresForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.point_count, "Number of Approximation Points");
  file.DataMemo(form.points);
  file.Field(form.degree, "Polynomial Degree");
  file.Comments(form.comments);
  file.Note("Note: the List of Approximation Points is:", form.points);
  return file.Take();
}

std::string ComposeInputFile(PowerForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.dimension, "Matrix Dimension");
  file.DataMemo(form.matrix);
  file.DataMemo(form.guess);
  file.Field(form.tolerance, "Tolerance");
  file.Field(form.max_iterations, "Maximum Iterations");
  file.Comments(form.comments);
  file.Note("Note: The matrix is:", form.matrix);
  file.Note("Note: The Initial guess eigenvector is:", form.guess);
  return file.Take();
}

std::string ComposeInputFile(NewtonForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.equations, "Number of non-linear equations");
  file.DataMemo(form.functions);
  file.DataMemo(form.derivatives);
  file.DataMemo(form.initial_vector);
  file.Field(form.tolerance, "Tolerance");
  file.Field(form.max_iterations, "Maximum Iterations");
  file.Comments(form.comments);
  file.Note("Note: The non-linear system of equations is:", form.functions);
  file.Note("Note: The partial derivative equations are:", form.derivatives);
  file.Note("Note: The initial approximation vector is:", form.initial_vector);
  return file.Take();
}

std::string ComposeInputFile(ShootingForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.endpoint_a, "Endpoint A");
  file.Field(form.endpoint_b, "Endpoint B");
  file.Field(form.boundary_a, "y(A) boundary condition");
  file.Field(form.boundary_b, "y(B) boundary condition");
  file.Field(form.subintervals, "Number of Subintervals");
  file.Field(form.p, "p(x)");
  file.Field(form.q, "q(x)");
  file.Field(form.r, "r(x)");
  file.Comments(form.comments);
  return file.Take();
}

std::string ComposeInputFile(PoissonForm& form, std::string_view line_end) {
  InputFileText file(line_end);
  file.Field(form.endpoint_a, "Endpoint A (x variable)");
  file.Field(form.endpoint_b, "Endpoint B (x variable)");
  file.Field(form.endpoint_c, "Endpoint C (y variable)");
  file.Field(form.endpoint_d, "Endpoint D (y variable)");
  file.Field(form.mesh_rows, "Number of mesh rows");
  file.Field(form.mesh_columns, "Number of mesh columns");
  file.Field(form.tolerance, "Tolerance");
  file.Field(form.max_iterations, "Maximum Iterations");
  file.Field(form.f, "f(x,y)");
  file.Field(form.u1, "u1(A,y)");
  file.Field(form.u2, "u2(B,y)");
  file.Field(form.u3, "u3(x,C)");
  file.Field(form.u4, "u4(x,D)");
  file.Comments(form.comments);
  return file.Take();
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
