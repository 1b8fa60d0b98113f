#include "methodio/form_file_reader.h"

#include <algorithm>
#include <array>

#include "core/arrays.h"
#include "methodio/input_file_writer.h"
#include "methodio/input_source.h"
#include "methodio/readers.h"

namespace sumvelta {

namespace {

constexpr char kCtrlZ = '\x1A';

// LF for every line end the readers know (CR LF, a lone CR), and nothing
// from a Ctrl-Z on, which ends the text for the readers too.
std::string WithLfLineEnds(std::string_view text) {
  text = text.substr(0, text.find(kCtrlZ));
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }
  return out;
}

// An input line's field text: the line without the writer's "\t # caption";
// a line written otherwise loses what follows its first "#" or ";" (which
// the readers drop too) and the blanks and tabs before that.
std::string LineFieldText(std::string_view line, std::string_view caption) {
  const std::string comment = "\t # " + std::string(caption);
  if (line.ends_with(comment)) return std::string(line.substr(0, line.size() - comment.size()));
  line = line.substr(0, line.find_first_of("#;"));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return std::string(line);
}

// The counts the fields read so far hold, by slot; 0 where none was read.
using Counts = std::array<int, kMaxFormFields>;

// Reads a data memo's block as its method does, with the counts the fields
// before it gave; false when the block cannot be read, or a count is not
// one its field accepts.
bool ReadMemoBlock(const FormLayout& layout, std::size_t slot, InputSource& in, const Counts& n) {
  // The count of the field at count_slot, when its field's range holds it.
  const auto count = [&](std::size_t count_slot) -> std::optional<int> {
    const FormField& field = layout.fields[count_slot];
    const int value = n[count_slot];
    if (value < field.min || value > field.max) return std::nullopt;
    return value;
  };
  const auto lines = [&in](int k) {
    for (int i = 0; i < k; ++i) ReadFormula(in);
    return !in.failed();
  };
  switch (layout.kind) {
    case FormKind::kHorner: {
      const auto degree = count(HornerForm::kDegree);
      Coefficients a;
      return degree && ReadCoefficients(in, *degree, a);
    }
    case FormKind::kNeville: {
      const auto points = count(NevilleForm::kPointCount);
      PointAbscissas x;
      PointTable table;
      return points && ReadPointTable(in, *points - 1, x, table);
    }
    case FormKind::kMatrixSum: {
      const auto rows = count(MatrixSumForm::kRows);
      const auto columns = count(MatrixSumForm::kColumns);
      Matrix m;
      return rows && columns && ReadMatrix(in, *rows, *columns, m);
    }
    case FormKind::kMatrixProduct: {
      // B has as many rows as A has columns: its own row field must say so.
      const auto rows = count(slot == MatrixProductForm::kA ? MatrixProductForm::kARows
                                                            : MatrixProductForm::kBRows);
      const auto columns = count(slot == MatrixProductForm::kA ? MatrixProductForm::kAColumns
                                                               : MatrixProductForm::kBColumns);
      Matrix m;
      return rows && columns && ReadMatrix(in, *rows, *columns, m);
    }
    case FormKind::kGauss: {
      const auto unknowns = count(GaussForm::kUnknowns);
      AugmentedMatrix m;
      return unknowns && ReadAugmentedMatrix(in, *unknowns, m);
    }
    case FormKind::kLeastSquares: {
      const auto points = count(LeastSquaresForm::kPointCount);
      DataArray x, y;
      return points && ReadDataPoints(in, *points, x, y);
    }
    case FormKind::kPower: {
      const auto dimension = count(PowerForm::kDimension);
      if (!dimension) return false;
      if (slot == PowerForm::kMatrix) {
        Matrix m;
        return ReadMatrix(in, *dimension, *dimension, m);
      }
      Vector v;
      return ReadVector(in, *dimension, v);
    }
    case FormKind::kNewton: {
      const auto equations = count(NewtonForm::kEquations);
      if (!equations) return false;
      // A function a line, then a line of partial derivatives per function.
      if (slot != NewtonForm::kInitialVector) return lines(*equations);
      Vector v;
      return ReadVector(in, *equations, v);
    }
    case FormKind::kBisection:
    case FormKind::kSimpson:
    case FormKind::kEuler:
    case FormKind::kShooting:
    case FormKind::kPoisson:
      break;  // no data memo
  }
  return false;
}

bool IsBlank(int c) {
  return c != InputSource::kEnd && c <= 32;
}

}  // namespace

int FormFileReading::line_count() const {
  const auto ends = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

int FormFileReading::LineOf(std::size_t at) const {
  if (at >= text.size()) return line_count() + 1;
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

void FormFileReading::FailAt(std::size_t consumed) {
  // Reading past the end stops at the first item that has nothing to read;
  // any other failure at the item whose characters it was reading.
  const bool at_end = consumed > text.size();
  std::size_t slot = items.size();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Extent& item = items[i];
    if (at_end ? item.begin >= text.size() : consumed > item.begin && consumed <= item.end) {
      slot = i;
      break;
    }
  }
  if (failure && failure->slot <= slot) return;
  // The Comments end every form: a reader fails in an item before them.
  if (slot + 1 >= record.size()) return;
  failure =
      Failure{slot, at_end || consumed == 0 ? LineOf(text.size()) : LineOf(consumed - 1), false};
  for (std::size_t i = slot; i + 1 < record.size(); ++i) record.Assign(i, {});
  items.resize(std::min(items.size(), slot));
}

FormFileReading ReadFormFile(FormKind kind, std::string_view file_text) {
  FormFileReading reading(kind);
  reading.text = WithLfLineEnds(file_text);
  if (!reading.text.empty() && reading.text.back() != '\n') reading.text += '\n';
  const std::string& text = reading.text;
  const FormLayout& layout = reading.record.layout();
  InputSource in = InputSource::FromText(text);
  Counts counts{};

  const auto fail = [&](std::size_t slot, std::size_t at, bool too_long) {
    reading.failure = FormFileReading::Failure{slot, reading.LineOf(at), too_long};
  };
  for (const FormField& field : layout.fields) {
    if (field.kind == FieldKind::kComments) break;
    std::size_t begin = in.consumed();
    std::string value;
    if (field.kind == FieldKind::kDataMemo) {
      // The readers pass over blanks and line ends before a block's first
      // number; they belong to the memo as the writer would write them.
      if (!ReadMemoBlock(layout, field.slot, in, counts)) {
        fail(field.slot, std::max(begin, in.consumed() > 0 ? in.consumed() - 1 : 0), false);
        break;
      }
      value = text.substr(begin, in.consumed() - begin);
      if (!value.empty() && value.back() == '\n') value.pop_back();
    } else if (field.max > 0) {
      // A whole number: empty lines and blanks before it are passed over.
      while (IsBlank(in.Peek())) in.Get();
      begin = in.consumed();
      const std::optional<int> number = ReadIntegerLine(in);
      if (!number) {
        fail(field.slot, begin, false);
        break;
      }
      counts[field.slot] = *number;
      std::string_view line = std::string_view(text).substr(begin, in.consumed() - begin);
      if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
      value = LineFieldText(line, field.caption);
    } else {
      std::string line;
      if (!in.ReadLine(line, kMaxInputLine)) {
        fail(field.slot, begin, false);
        break;
      }
      value = LineFieldText(line, field.caption);
    }
    reading.items.push_back({begin, in.consumed(), reading.LineOf(begin)});
    if (value.size() > field.limit) {
      fail(field.slot, begin, true);
      reading.items.pop_back();
      break;
    }
    reading.record.Assign(field.slot, value);
  }

  // The Comments follow the separator line, wherever the items stopped;
  // the notes that repeat the data memos end the file after them.
  const std::size_t comments_slot = layout.fields.size() - 1;
  const std::size_t from = reading.items.empty() ? 0 : reading.items.back().end;
  std::size_t at = from;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (std::string_view(text).substr(at, end - at) == kInputFileSeparator) {
      std::string_view rest = std::string_view(text).substr(std::min(end + 1, text.size()));
      if (!reading.failure) {
        std::string notes;
        for (const FormField& field : layout.fields) {
          if (field.kind != FieldKind::kDataMemo) continue;
          notes += "\n" + std::string(field.caption) + "\n\n" +
                   std::string(reading.record[field.slot].text()) + "\n";
        }
        if (rest.ends_with(notes)) rest.remove_suffix(notes.size());
      }
      if (rest.ends_with('\n')) rest.remove_suffix(1);
      if (rest.size() > kMemoLimit) {
        if (!reading.failure) fail(comments_slot, end + 1, true);
      } else {
        reading.record.Assign(comments_slot, rest);
      }
      break;
    }
    at = end + 1;
  }
  return reading;
}

}  // namespace sumvelta
