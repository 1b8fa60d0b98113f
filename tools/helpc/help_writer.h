#pragma once
// Turns a checked help source into the bytes of VELTHELP.HLP (the layout of
// platform/tui/help/help_format.h).

#include <string>

#include "tools/helpc/help_source.h"

namespace helpc {

// The help file of a source that CheckSource found sound: topics in source
// order, references aimed at their target topic's own context.
std::string WriteHelpFile(const HelpSource& source);

// The topic a help file of this source holds for a context, as the reader
// gives it back: what the compiler compares the written file against.
tui::THelpTopic ExpectedTopic(const HelpSource& source, const SourceTopic& topic);

}  // namespace helpc
