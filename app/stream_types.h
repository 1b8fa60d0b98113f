#pragma once
// The program's stream ids and their registration. Ids below 1000 belong to
// the windowing layer (platform/tui/core/stream_ids.h); the program's are
// fixed numbers of its own, stored in every saved desktop. The method forms'
// ids (5001 to 5034) are their form types' (methodio/form_fields.h).

#include <cstdint>

namespace sumvelta {

inline constexpr std::uint16_t idInputSelectDialog = 1001;
inline constexpr std::uint16_t idCalculatorDisplay = 10040;
inline constexpr std::uint16_t idCalculatorDialog = 10041;

// Registers the windowing layer's stream types and the program's own.
// Start-up calls it before anything is loaded; calling it again does nothing.
void RegisterStreamTypes();

}  // namespace sumvelta
