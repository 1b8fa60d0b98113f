#pragma once
// What a method run recorded of its work, as numbers: the parameters as
// read, a table per kind of step (iterations, elimination steps, the mesh),
// the final results and how the run ended with its message. A method
// records into a Trace only when its caller hands it one; the standard
// report is the same with or without it.
//
// Every number is held as the method computed it: the stored real or double
// (exact in a long double) or the extended value of a quantity computed for
// the record. A value a row does not have (the convergence factor of the
// first iterations) is NaN, shown as an empty field (CSV) or null (JSON).

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sumvelta {

inline constexpr long double kNoValue = std::numeric_limits<long double>::quiet_NaN();

// One table of numbers: one row per step, one value per column.
struct TraceTable {
  std::string name;  // "iterations"
  std::vector<std::string> columns;
  std::vector<std::vector<long double>> rows;

  // A row of exactly one value per column.
  void AddRow(std::initializer_list<long double> values);
  void AddRow(std::vector<long double> values);
  // The values of one column, in row order; empty for an unknown column.
  std::vector<long double> Column(std::string_view column) const;
};

// A named value: a count, a number, a text (a formula) or a list of numbers.
using TraceValue = std::variant<long long, long double, std::string, std::vector<long double>>;
struct TraceItem {
  std::string name;
  TraceValue value;
};

// How a run ended.
enum class TraceEnding : std::uint8_t {
  kNone,       // not run yet
  kCompleted,  // the success trailer
  kEnded,      // the method's own closing lines (no convergence, a zero eigenvalue)
  kStopped,    // an error stopped it: the termination trailer
};
std::string_view EndingName(TraceEnding ending);  // "completed", "ended", "stopped"

class Trace {
 public:
  std::string method;  // the batch name: "bisection"
  std::string title;   // the report's title
  std::string input;   // the input file as the report's "Input File:" line names it
  std::vector<TraceItem> parameters;
  // The first table is the method's main table (the one "Copy as CSV"
  // takes). A table added stays where it is while others are added.
  std::deque<TraceTable> tables;
  // The final values the standard report prints, as numbers.
  std::vector<TraceItem> results;
  // What the run computed beyond its report to check its results (a
  // residual, an error estimate).
  std::vector<TraceItem> checks;
  TraceEnding ending = TraceEnding::kNone;
  std::string message;  // the report's lines that say how it ended

  void AddParameter(std::string name, TraceValue value);
  void AddResult(std::string name, TraceValue value);
  // Replaces the result of that name, or adds it.
  void SetResult(std::string name, TraceValue value);
  void AddCheck(std::string name, TraceValue value);
  // A new table, at the end.
  TraceTable& AddTable(std::string name, std::vector<std::string> columns);
  // A matrix (rows x columns values, row by row, from m(1, 1)) as a table
  // named name with columns "1".."columns".
  template <class M>
  void AddMatrix(std::string name, int rows, int columns, const M& m) {
    TraceTable& table = AddTable(std::move(name), NumberedColumns(columns));
    for (int r = 1; r <= rows; ++r) {
      std::vector<long double> row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int c = 1; c <= columns; ++c) row.push_back(static_cast<long double>(m(r, c)));
      table.AddRow(std::move(row));
    }
  }

  const TraceTable* FindTable(std::string_view name) const;
  const TraceItem* FindParameter(std::string_view name) const;
  const TraceItem* FindResult(std::string_view name) const;
  // A parameter or result that is a number (or a count), or nothing.
  std::optional<long double> ParameterNumber(std::string_view name) const;
  std::optional<long double> ResultNumber(std::string_view name) const;
  // A parameter that is a text, or empty.
  std::string ParameterText(std::string_view name) const;

  static std::vector<std::string> NumberedColumns(int count);
};

}  // namespace sumvelta
