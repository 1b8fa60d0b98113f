#pragma once
// Run File in Window (Ctrl+F9): the input file of the editor window in
// front, run by a method the user picks, its report shown as any run's.

#include <optional>
#include <string>

#include "desktop/method_workflow.h"
#include "methods/catalogue.h"

namespace sumvelta {

// The list of the fourteen methods for the file: "Run File in Window",
// OK, Cancel and Help, the method preselected focused (the first without
// one). Enter, OK or a double click takes the method focused; nothing when
// cancelled.
std::optional<MethodId> ChooseMethodForFile(const std::string& path,
                                            std::optional<MethodId> preselected);

// The command: the editor window in front saved first when its text is
// modified (as F2 saves it: an untitled text asks for a name; a save that
// fails or is refused runs nothing), the method asked for with the one last
// run on that file preselected, which is remembered, then the run through
// the workflow (status window, report, its window). Without an editor
// window in front a message says what the command needs.
void RunFileInWindow(MethodWorkflow& workflow);

}  // namespace sumvelta
