/*
 * Keeps form texts in fixed NUL-filled buffers, cut to each field's limit, and converts whole
 * records to and from dialog value lists.
 */
#include "methodio/form_records.h"

#include <algorithm>

namespace sumvelta {

std::string_view FieldText::text() const {
  std::size_t end = length_;
  while (end > 0 && buffer_[end - 1] == '\0') --end;
  return {buffer_.data(), end};
}

void FieldText::Assign(std::string_view text, std::size_t limit) {
  const std::size_t n = std::min({text.size(), limit, kSize});
  // Clears what a longer earlier text left behind, since equality compares the whole buffer.
  buffer_.fill('\0');
  std::copy_n(text.data(), n, buffer_.begin());
  length_ = static_cast<std::uint16_t>(n);
}

void FieldText::TrimForData() {
  // Length stays, so text() must drop the new NULs: "1 2, " becomes "1 2" while length() is still
  // 5.
  for (std::size_t i = kSize; i > 0; --i) {
    if (IsKeptByTrim(static_cast<unsigned char>(buffer_[i - 1]))) break;
    buffer_[i - 1] = '\0';
  }
}

FormRecord::FormRecord(FormKind kind) : kind_(kind) {}

void FormRecord::Assign(std::size_t slot, std::string_view text) {
  fields_[slot].Assign(text, layout().fields[slot].limit);
}

FormRecords::FormRecords() {
  records_.reserve(kFormKindCount);
  // Lookup indexes by the FormKind value, so the table must list its layouts in that order.
  for (const FormLayout& layout : kFormLayouts) records_.emplace_back(layout.kind);
}

FormValues ToFormValues(const FormRecord& record) {
  FormValues values;
  values.reserve(record.size());
  for (std::size_t slot = 0; slot < record.size(); ++slot) {
    values.emplace_back(std::string(record[slot].text()));
  }
  return values;
}

bool FromFormValues(const FormValues& values, FormRecord& record) {
  if (values.size() != record.size()) return false;
  // Checking every value before the first Assign keeps the record unchanged on failure.
  if (!std::all_of(values.begin(), values.end(),
                   [](const FormValue& v) { return std::holds_alternative<std::string>(v); })) {
    return false;
  }
  for (std::size_t slot = 0; slot < values.size(); ++slot) {
    record.Assign(slot, std::get<std::string>(values[slot]));
  }
  return true;
}

}  // namespace sumvelta
