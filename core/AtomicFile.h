// Replacing a file's content so that a crash or a failed write at any moment
// leaves either the old file or the complete new one.
#ifndef MORAVEL_ATOMIC_FILE_H
#define MORAVEL_ATOMIC_FILE_H

#include "FileStatus.h"

#include <string>

// Creates `folder` and every missing folder above it.
FileStatus MakeFolders(const std::string& folder);

// Writes `content` to a new file beside `path` (created exclusively, never
// through a link), flushes it, renames it over `path` and flushes the folder.
// The new file keeps the permission bits of the file it replaces. On failure
// `path` is untouched and the new file is removed; on success, new files that
// an earlier, interrupted replacement left behind are removed too.
FileStatus ReplaceFile(const std::string& path, const std::string& content);

#endif
