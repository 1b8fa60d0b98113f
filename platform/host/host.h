#pragma once
// Host services the desktop needs: the local clock, the program's own path,
// a file search, the standard descriptors, and the user's command shell.

#include <string>
#include <vector>

namespace host {

struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

TimeOfDay LocalTime();

// The full path of the running program; empty if it cannot be found.
std::string ProgramPath();

// The directory part of a path, without a trailing slash ("" for none).
std::string DirectoryOf(const std::string& path);

// The first of the directories that holds a readable regular file of that
// name, as a path; empty when none does. Anything else of that name (a
// directory, a named pipe, a device) is passed over.
std::string FindFile(const std::string& name, const std::vector<std::string>& directories);

// Makes sure descriptors 0, 1 and 2 are open, so that no file the program
// opens later lands on one of them. A closed one gets /dev/null opened the
// other way round (standard input for writing, standard output and error for
// reading), so that using it still fails as on a closed descriptor. Call it
// first thing. Returns the closed ones as bits (bit n for descriptor n).
int ReserveStandardDescriptors();

// The user's command interpreter: $SHELL when set and not empty, else /bin/sh.
std::string ShellPath();

struct ShellRun {
  bool started = false;  // the shell program ran
  int status = -1;       // its exit status, -1 when it did not exit normally
  std::string error;     // why it could not run; empty when it ran
};

// Runs the command interpreter interactively in the foreground, in a process
// group of its own that gets the terminal while it runs, and waits for it.
// The terminal's interrupt keys reach the shell only. A SIGTERM or SIGHUP for
// this program while the shell runs ends the shell too (the signal is passed
// on to its process group; one that ignores it is hung up, then killed), then
// the terminal's mode and foreground are put back and the signal is raised
// again under its previous disposition, which normally ends the program.
ShellRun RunShell();

// Waits for one key on the controlling terminal, read without Enter and not
// echoed; returns at once when there is no terminal.
void WaitForKey();

}  // namespace host
