#pragma once
// Host services the desktop needs: the local clock, the program's own path,
// a file search, and the user's command shell.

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

// The first of the directories that holds a readable file of that name, as
// a path; empty when none does.
std::string FindFile(const std::string& name, const std::vector<std::string>& directories);

// The user's command interpreter: $SHELL when set and not empty, else /bin/sh.
std::string ShellPath();

// Runs the command interpreter interactively in the foreground, with the
// terminal as it is, and waits for it. Returns its exit status, or -1 when
// it could not be started.
int RunShell();

}  // namespace host
