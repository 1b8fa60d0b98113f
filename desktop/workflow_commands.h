#pragma once
// The commands the workflow's dialogs end with, besides OK and Cancel.

#include <cstdint>

namespace sumvelta {

inline constexpr std::uint16_t kFileCommand = 101;      // "InputSelectDialog": File
inline constexpr std::uint16_t kTemplateCommand = 102;  // "InputSelectDialog": Template
inline constexpr std::uint16_t kGraphCommand = 1020;    // a form's Graph button
inline constexpr std::uint16_t kExecuteCommand = 809;   // a method file dialog's Execute
inline constexpr std::uint16_t kFormCommand = 810;      // a method file dialog's Form

}  // namespace sumvelta
