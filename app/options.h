#pragma once
// The Options menu's dialogs: the mouse settings and the colours.

namespace sumvelta {

// The mouse options dialog (help context 47) on the reverse-buttons flag:
// the double-click delay follows its scroll bar at once (Cancel puts the old
// one back); OK also applies the check box to the buttons.
void ChangeMouseOptions();

// The colour dialog ("ColorSelectDialog") on the application palette of the
// current mode. Unless it is cancelled the new palette is taken and the
// whole screen drawn anew, so every view shows the new colours at once; a
// cancelled dialog leaves the palette as it was.
void ChangeColors();

}  // namespace sumvelta
