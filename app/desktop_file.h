#pragma once
// The saved desktop: the windows on the desktop, the colours, the colour
// dialog's positions and the input-line histories, in the file
// "Sumvelta.DSK" in the current directory.
//
// The file, little-endian:
//   21 bytes  DesktopSignature, without a length byte or terminator
//   the desktop's views front to back, each an object record (its stream
//             id, then what its Store writes); the background is left out
//   2 bytes   0, the empty-object record that ends the list
//   1 + 135   the palette of the current mode: its length, then its bytes
//   1 + N     the colour dialog's position record: N (0 while none is
//             known), then the record
//   2 + S     the history block: S (at most 1024), then the block
//   then, to the end of the file, sections of what later versions added,
//   each as
//     2 bytes   its tag
//     1 byte    its version
//     4 bytes   N, the length of what follows
//     N bytes   its contents
//   A file may end after the history block (so a file written before the
//   sections were added loads as it did); a section of an unknown tag or
//   version is passed over, and so are fewer bytes than a heading takes.
//   Tag 1 version 1: the methods last run on input files (see
//   input_file_methods.h), written only when there are any.
//   Tag 2 version 1: the report detail, 1 byte, 1 for Steps (written only
//   then: Standard is what a desktop without the section has).
//
// Every function works on the running program (TProgram::application and
// its desktop) and returns the key of the message it showed, 0 for none.

#include <string>
#include <string_view>

#include "platform/tui/core/stream.h"

namespace sumvelta {

inline constexpr std::string_view DesktopSignature = "Sumvelta Desktop File";
inline constexpr const char* kDesktopFileName = "Sumvelta.DSK";

// Writes the desktop to path. The file is written under a temporary name in
// the same directory and renamed over path only once it is complete and on
// the disk, so a save that fails leaves the previous file as it was. A file
// that cannot be created or written shows message 13; low memory shows
// message 1 (the application's OutOfMemory).
int SaveDesktop(const std::string& path = kDesktopFileName);

// The status line's text after a save to path: "Saved the desktop in
// Sumvelta.DSK.".
std::string DesktopSavedMessage(const std::string& path);

// Replaces the desktop's windows with those saved in path and restores the
// palette, the colour dialog's positions and the histories. A missing file
// shows message 10, a file without the signature 12 (nothing changes), a
// damaged one 11 (the windows read before the damage stay; the parts
// after it are left as they were); low memory shows message 1. When a
// window refuses to close (Cancel on a save prompt) nothing changes and no
// message is shown.
int RetrieveDesktop(const std::string& path = kDesktopFileName);

// The whole file, written to or read from a stream. ReadDesktop expects the
// stream at the signature and shows the messages RetrieveDesktop shows,
// except 10.
void StoreDesktop(tui::TStream& s);
int ReadDesktop(tui::TStream& s);

// The view and palette sections. StoreDesktopViews puts the views front to
// back, the empty-object record and the palette; the clipboard's hidden
// window is written like any other. LoadDesktopViews asks the desktop
// whether it may close (false, nothing read: it may not), closes every
// window but the clipboard's, which only hides, inserts the loaded windows
// behind one another where they were saved, and reads the palette; the
// stream's status tells whether all of it was read. The first loaded window
// saved as the clipboard's becomes the clipboard's window, keeping the
// clipboard's text; without one the clipboard's window stays, and when
// there is none at all a new hidden one is opened. Either way it is the
// back-most window afterwards.
void StoreDesktopViews(tui::TStream& s);
bool LoadDesktopViews(tui::TStream& s);

}  // namespace sumvelta
