// What the application sets up for its process before anything else, so that
// no failure ends in a signal or an abort without a word.
//
// - Descriptors 0, 1 and 2 that are closed are opened on /dev/null: else the
//   next file or the X connection would get one of them, and error text would
//   be written into it.
// - SIGXFSZ is ignored: a write beyond the file size limit then fails with
//   EFBIG, which the writer reports, instead of killing the program.
// - An exception that nothing catches (no memory, no thread) ends the program
//   with one line on standard error and status 1, instead of an abort.
// - The stacks are made large enough for drawing text, which takes more than
//   a small stack limit (`ulimit -s`) gives: the main thread's soft limit is
//   raised as far as the hard limit allows, and threads started from then on
//   get stacks of their own size, whatever the limit. Where the hard limit is
//   too small, the program ends with one line naming the limit and status 1,
//   before a deep call can end it with a signal.
#ifndef KIT_APP_PROCESS_SETUP_H
#define KIT_APP_PROCESS_SETUP_H

namespace kit {

void SetUpProcess();

}  // namespace kit

#endif
