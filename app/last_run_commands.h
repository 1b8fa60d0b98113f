#pragma once
// The Tools commands on the last run: its graphs, and its lab sheet as an
// HTML file.

#include "desktop/graph_screen.h"
#include "desktop/last_run.h"
#include "expr/session.h"

namespace sumvelta {

// Graph of Last Run: the run's graphs on the graph screen, several as
// pages; the desktop comes back as it was. A run without a graph gets a
// message box that says why.
void ShowGraphOfLastRun(const LastRun& run, expr::Session& session, TGraphScreen& screen);

// Save Run as HTML: "SaveRunHtmlDialog" proposing the input file's name
// with ".html", then the lab sheet written there; the status line says so,
// and a failure is explained as the editor's save explains it.
void SaveLastRunAsHtml(const LastRun& run, expr::Session& session);

// What the status line says once the page is written to path.
std::string LabSheetSavedMessage(const std::string& path);

}  // namespace sumvelta
