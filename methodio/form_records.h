#pragma once
// The data records of the method forms: one per form type, holding what the
// form showed when it was last closed with OK or Graph. A record holds one
// text per field of its form's table (methodio/form_fields.h), in data
// order: an input line's text of at most its limit, a memo's length and its
// 255-character buffer, the text first and NUL characters after it. A new
// record is all empty.
//
// A dialog hands its values over as a list in control order (input lines and
// memos as their text); ToFormValues and FromFormValues convert between that
// list and a record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "methodio/form_fields.h"

namespace sumvelta {

// One control's value as the windowing layer's dialogs exchange it, and a
// dialog's values in control order (the same types as its data record).
using FormValue = std::variant<std::int64_t, std::string>;
using FormValues = std::vector<FormValue>;

// The text of one field: a length and a buffer of exactly 255 characters, the
// text first and NUL characters after it.
class FieldText {
 public:
  static constexpr std::size_t kSize = kMemoLimit;

  FieldText() = default;

  std::uint16_t length() const { return length_; }
  // All 255 characters, as the record holds them.
  std::string_view buffer() const { return {buffer_.data(), kSize}; }
  // The text: its first length characters without the NUL characters that
  // trimming left at their end.
  std::string_view text() const;
  // Keeps the first limit (at most 255) characters of text; NUL characters
  // fill the rest.
  void Assign(std::string_view text, std::size_t limit = kSize);
  // Trims a data memo before it is written: from the last character of the
  // buffer backwards, every character outside the kept set becomes NUL, and
  // the first character of the set stops the trim. The kept set is every
  // printable character except the blank ' , [ ] { } (codes 33-38, 40-43,
  // 45-90, 92, 94-122, 124, 126). The length is left as it was.
  void TrimForData();

  bool operator==(const FieldText&) const = default;

 private:
  std::uint16_t length_ = 0;
  std::array<char, kSize> buffer_{};
};

// True for the characters that trimming a data memo keeps.
constexpr bool IsKeptByTrim(unsigned char c) {
  return (c >= 33 && c <= 126) && c != '\'' && c != ',' && c != '[' && c != ']' && c != '{' &&
         c != '}';
}

// The record of one form type: a text per field of its table.
class FormRecord {
 public:
  explicit FormRecord(FormKind kind);

  FormKind kind() const { return kind_; }
  const FormLayout& layout() const { return FormLayoutOf(kind_); }
  std::size_t size() const { return layout().fields.size(); }

  // The field at slot (below size()).
  const FieldText& operator[](std::size_t slot) const { return fields_[slot]; }
  FieldText& operator[](std::size_t slot) { return fields_[slot]; }
  // Keeps at most the field's limit of text.
  void Assign(std::size_t slot, std::string_view text);

  bool operator==(const FormRecord&) const = default;

 private:
  FormKind kind_;
  std::array<FieldText, kMaxFormFields> fields_{};
};

// The records of every form type, each all empty at first.
class FormRecords {
 public:
  FormRecords();
  FormRecord& operator[](FormKind kind) { return records_[static_cast<std::size_t>(kind)]; }
  const FormRecord& operator[](FormKind kind) const {
    return records_[static_cast<std::size_t>(kind)];
  }

 private:
  std::vector<FormRecord> records_;  // by FormKind
};

// The values to copy into a form's controls, in data order.
FormValues ToFormValues(const FormRecord& record);

// Takes the values a form's controls handed back (one text per field, in data
// order). False, and the record unchanged, when they do not fit the record.
bool FromFormValues(const FormValues& values, FormRecord& record);

}  // namespace sumvelta
