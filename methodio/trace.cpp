/*
 * Fills and searches the record of a method run. Parameters, results and checks are appended in
 * the order they are recorded, and lookups by name go through them from the front, so the first of
 * two equal names is found. The number getters sit on the item lookups and turn a missing or
 * non-numeric item into an empty optional.
 */
#include "methodio/trace.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace sumvelta {

namespace {

// The pointer leads into the caller's vector, so adding another item to that vector may leave it
// dangling.
const TraceItem* FindItem(const std::vector<TraceItem>& items, std::string_view name) {
  for (const TraceItem& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

// Takes the null of a failed lookup, so callers can pass the result of a find directly. A count is
// widened: 3 gives 3.0; a text or a list gives nothing.
std::optional<long double> NumberOf(const TraceItem* item) {
  if (item == nullptr) return std::nullopt;
  if (const auto* v = std::get_if<long double>(&item->value)) return *v;
  if (const auto* v = std::get_if<long long>(&item->value)) return static_cast<long double>(*v);
  return std::nullopt;
}

}  // namespace

void TraceTable::AddRow(std::initializer_list<long double> values) {
  AddRow(std::vector<long double>(values));
}

void TraceTable::AddRow(std::vector<long double> values) {
  assert(values.size() == columns.size());
  // Column indexes each row without a bounds check, so every row must have the full width. Where
  // assert is compiled out, a short row is padded with NaN and a long one is cut.
  values.resize(columns.size(), kNoValue);
  rows.push_back(std::move(values));
}

std::vector<long double> TraceTable::Column(std::string_view column) const {
  const auto at = std::find(columns.begin(), columns.end(), column);
  if (at == columns.end()) return {};
  const auto index = static_cast<std::size_t>(at - columns.begin());
  std::vector<long double> values;
  values.reserve(rows.size());
  for (const auto& row : rows) values.push_back(row[index]);
  return values;
}

std::string_view EndingName(TraceEnding ending) {
  switch (ending) {
    case TraceEnding::kNone:
      return "none";
    case TraceEnding::kCompleted:
      return "completed";
    case TraceEnding::kEnded:
      return "ended";
    case TraceEnding::kStopped:
      return "stopped";
  }
  return "none";
}

void Trace::AddParameter(std::string name, TraceValue value) {
  parameters.push_back({std::move(name), std::move(value)});
}

void Trace::AddResult(std::string name, TraceValue value) {
  results.push_back({std::move(name), std::move(value)});
}

// A replaced result keeps its place in the list, and so its place in the written files.
void Trace::SetResult(std::string name, TraceValue value) {
  for (TraceItem& item : results) {
    if (item.name == name) {
      item.value = std::move(value);
      return;
    }
  }
  AddResult(std::move(name), std::move(value));
}

void Trace::AddCheck(std::string name, TraceValue value) {
  checks.push_back({std::move(name), std::move(value)});
}

TraceTable& Trace::AddTable(std::string name, std::vector<std::string> columns) {
  // The deque keeps references to its elements valid when more are pushed at the end, so a caller
  // can go on filling an earlier table.
  tables.push_back({std::move(name), std::move(columns), {}});
  return tables.back();
}

const TraceTable* Trace::FindTable(std::string_view name) const {
  for (const TraceTable& table : tables) {
    if (table.name == name) return &table;
  }
  return nullptr;
}

const TraceItem* Trace::FindParameter(std::string_view name) const {
  return FindItem(parameters, name);
}

const TraceItem* Trace::FindResult(std::string_view name) const {
  return FindItem(results, name);
}

std::optional<long double> Trace::ParameterNumber(std::string_view name) const {
  return NumberOf(FindParameter(name));
}

std::optional<long double> Trace::ResultNumber(std::string_view name) const {
  return NumberOf(FindResult(name));
}

std::string Trace::ParameterText(std::string_view name) const {
  const TraceItem* item = FindParameter(name);
  if (item == nullptr) return {};
  if (const auto* text = std::get_if<std::string>(&item->value)) return *text;
  return {};
}

std::vector<std::string> Trace::NumberedColumns(int count) {
  std::vector<std::string> columns;
  for (int c = 1; c <= count; ++c) columns.push_back(std::to_string(c));
  return columns;
}

}  // namespace sumvelta
