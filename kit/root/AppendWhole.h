// Appending a record to a file that several processes append to, so that
// each record is found whole or not at all.
#ifndef KIT_ROOT_APPEND_WHOLE_H
#define KIT_ROOT_APPEND_WHOLE_H

#include <string>

namespace kit {

// Appends `record` to the regular file open at `fd` (with O_APPEND) while
// holding the file's lock (flock), so that appenders take turns, and flushes
// it. The record goes in one write; should the file take only part of it, the
// rest is written after it, which either completes the record (nothing came
// between) or says why the file takes no more. When a write or the flush
// fails, the file is cut back to its length before the record, and
// `*leftPart` says whether that failed (the record may then be partly in it).
// Returns 0, or the errno of what failed: EWOULDBLOCK when another process
// held the lock for longer than a few seconds (no appender does).
int AppendWhole(int fd, const std::string& record, bool* leftPart);

}  // namespace kit

#endif
