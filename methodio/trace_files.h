#pragma once
// A run's trace as files for spreadsheets, notebooks and graders.
//
// CSV (RFC 4180: comma-separated, CR LF at every record's end, a field with
// a comma, a quote or a line end quoted with its quotes doubled): sections
// one after the other, an empty record between two, each section a record
// holding its name alone, a header record and its rows:
//   run          method, title, input, ending, message
//   parameters   name, value (a list of numbers: one field per number)
//   each table   its own columns, one row per step
//   results      name, value
//   checks       name, value
//
// JSON: one object {"method", "title", "input", "parameters": {name: value},
// "tables": [{"name", "columns", "rows"}], "results": {name: value},
// "checks": {name: value}, "ending": {"kind", "message"}}. Its numbers are doubles: exact for every
// value a method stores (a real or a double), the nearest double for an
// extended-precision value; a missing value is null.
//
// Numbers are written in the shortest form that reads back as the same
// value (CSV: the same long double; JSON: the same double).

#include <string>

#include "methodio/trace.h"

namespace sumvelta {

std::string TraceCsv(const Trace& trace);
std::string TraceJson(const Trace& trace);
// One table as CSV: its header record and its rows (no name record).
std::string TableCsv(const TraceTable& table);
// A number as the CSV writes it; empty for NaN or an infinity.
std::string TraceNumberText(long double value);

}  // namespace sumvelta
