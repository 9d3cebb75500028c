// A save in a child process, stopped and resumed one syscall at a time
// through ptrace, so that a test can kill it or hold it at a chosen moment.
#ifndef MORAVEL_TESTS_TRACED_SAVE_H
#define MORAVEL_TESTS_TRACED_SAVE_H

#include <sys/types.h>

#include <functional>

// A child, traced by this process, that is stopped before saving `mode` with
// WritePrefs and exits 0 when the save succeeds. -1 when it cannot start.
pid_t StartTracedSave(int mode);

// Lets the child run through `stops` syscall stops (each call's entry and its
// exit are one stop each); returns the number it really made (fewer when it
// ended first).
int RunSyscallStops(pid_t child, int stops);

// Lets the child run, a syscall stop at a time and for at most `stops`, until
// `reached` is true at a stop. False when the child ended or the bound came
// first.
bool RunUntil(pid_t child, const std::function<bool()>& reached, int stops);

// Lets the child run to its end untraced; its exit code, or -1 when it did
// not exit normally.
int Finish(pid_t child);

void Kill(pid_t child);

#endif
