#pragma once
// File messages on the desktop: an error box (OK button) whose lines are
// centred, each on a line of its own, wide enough for a long file name as
// far as the desktop allows.

#include "methodio/messages.h"

namespace sumvelta {

void ShowFileMessageBox(const FileMessage& message);

}  // namespace sumvelta
