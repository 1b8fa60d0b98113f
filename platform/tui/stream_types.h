#pragma once
// Registers the stream types of the windowing layer (ids in
// core/stream_ids.h). A program calls this once at start-up, before it loads
// anything, and then registers its own classes; calling it again does
// nothing.

namespace tui {

void RegisterStreamTypes();

}  // namespace tui
