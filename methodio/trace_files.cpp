/*
 * Turns a recorded run into text, as CSV or as JSON, without touching the disk. Both forms walk
 * the same parameters, tables, results and checks in recorded order. CSV numbers go through
 * TraceNumberText, which can keep long double digits, while JSON numbers are rounded to double. A
 * value that is not finite becomes an empty field or null, so the values after it in a row stay
 * under their columns.
 */
#include "methodio/trace_files.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

namespace sumvelta {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kRecordEnd = "\r\n";

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a "b",c becomes "a ""b"",c".
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

void AddRecord(std::string& csv, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) csv += ',';
    csv += CsvField(fields[i]);
  }
  csv += kRecordEnd;
}

std::vector<std::string> NumberFields(const std::vector<long double>& values) {
  std::vector<std::string> fields;
  fields.reserve(values.size());
  for (const long double v : values) fields.push_back(TraceNumberText(v));
  return fields;
}

std::vector<std::string> ItemFields(const TraceItem& item) {
  std::vector<std::string> fields{item.name};
  if (const auto* count = std::get_if<long long>(&item.value)) {
    fields.push_back(std::to_string(*count));
  } else if (const auto* number = std::get_if<long double>(&item.value)) {
    fields.push_back(TraceNumberText(*number));
  } else if (const auto* text = std::get_if<std::string>(&item.value)) {
    fields.push_back(*text);
  } else if (const auto* list = std::get_if<std::vector<long double>>(&item.value)) {
    // A list takes one field per number after the name, so its record can be wider than the
    // two-field "name", "value" header.
    for (std::string& f : NumberFields(*list)) fields.push_back(std::move(f));
  }
  return fields;
}

// The bare record end leaves an empty line before the section. The title and header are written
// even when there are no items.
void AddItems(std::string& csv, std::string_view section, const std::vector<TraceItem>& items) {
  csv += kRecordEnd;
  AddRecord(csv, {std::string(section)});
  AddRecord(csv, {"name", "value"});
  for (const TraceItem& item : items) AddRecord(csv, ItemFields(item));
}

Json JsonNumber(long double value) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(value)) return nullptr;
  return static_cast<double>(value);
}

Json JsonNumbers(const std::vector<long double>& values) {
  Json list = Json::array();
  for (const long double v : values) list.push_back(JsonNumber(v));
  return list;
}

Json JsonItems(const std::vector<TraceItem>& items) {
  Json object = Json::object();
  for (const TraceItem& item : items) {
    // The ordered object keeps the names in the order they were first added. A repeated name lands
    // in the same slot and the later value wins, whereas the CSV writes a record for both.
    Json& slot = object[item.name];
    if (const auto* count = std::get_if<long long>(&item.value)) {
      slot = *count;
    } else if (const auto* number = std::get_if<long double>(&item.value)) {
      slot = JsonNumber(*number);
    } else if (const auto* text = std::get_if<std::string>(&item.value)) {
      slot = *text;
    } else if (const auto* list = std::get_if<std::vector<long double>>(&item.value)) {
      slot = JsonNumbers(*list);
    }
  }
  return object;
}

}  // namespace

std::string TraceNumberText(long double value) {
  if (!std::isfinite(value)) return {};
  char text[64];
  // A value that a double holds exactly (every real and double a method
  // stores) in the double's shortest form, others in the long double's.
  const auto as_double = static_cast<double>(value);
  // The double 0.1 widened to long double is written "0.1"; the long double form would show its
  // rounding error as extra digits. The shortest form of either type fits in the buffer, and
  // to_chars adds no terminating null, so the string ends at r.ptr.
  const std::to_chars_result r = static_cast<long double>(as_double) == value
                                     ? std::to_chars(text, text + sizeof text, as_double)
                                     : std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

// The table's name is left out, so the text is one plain table with its header first; TraceCsv
// writes the name as a record of its own before it.
std::string TableCsv(const TraceTable& table) {
  std::string csv;
  AddRecord(csv, table.columns);
  for (const auto& row : table.rows) AddRecord(csv, NumberFields(row));
  return csv;
}

std::string TraceCsv(const Trace& trace) {
  std::string csv;
  AddRecord(csv, {"run"});
  AddRecord(csv, {"method", "title", "input", "ending", "message"});
  AddRecord(csv, {trace.method, trace.title, trace.input, std::string(EndingName(trace.ending)),
                  trace.message});
  AddItems(csv, "parameters", trace.parameters);
  for (const TraceTable& table : trace.tables) {
    csv += kRecordEnd;
    AddRecord(csv, {table.name});
    csv += TableCsv(table);
  }
  AddItems(csv, "results", trace.results);
  AddItems(csv, "checks", trace.checks);
  return csv;
}

std::string TraceJson(const Trace& trace) {
  Json json = Json::object();
  json["method"] = trace.method;
  json["title"] = trace.title;
  json["input"] = trace.input;
  json["parameters"] = JsonItems(trace.parameters);
  Json tables = Json::array();
  for (const TraceTable& table : trace.tables) {
    Json rows = Json::array();
    for (const auto& row : table.rows) rows.push_back(JsonNumbers(row));
    // The braces become an object because each inner pair starts with a string; an entry of
    // another shape would turn the whole list into an array.
    tables.push_back({{"name", table.name}, {"columns", table.columns}, {"rows", std::move(rows)}});
  }
  json["tables"] = std::move(tables);
  json["results"] = JsonItems(trace.results);
  json["checks"] = JsonItems(trace.checks);
  json["ending"] = {{"kind", EndingName(trace.ending)}, {"message", trace.message}};
  // A name that is not UTF-8 (a file name) keeps its place with U+FFFD.
  return json.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace sumvelta
