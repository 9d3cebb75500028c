// Error codes. Every status is B_OK or negative; POSIX errors map to their negation.
#ifndef _ERRORS_H
#define _ERRORS_H

#include <errno.h>
#include <limits.h>

// Codes counted up from INT_MIN stay negative and far below the negated errno values:
// B_NAME_NOT_FOUND is -2147483648 + 11 = -2147483637.
#define B_GENERAL_ERROR_BASE INT_MIN
#define B_OS_ERROR_BASE (B_GENERAL_ERROR_BASE + 0x1000)
#define B_APP_ERROR_BASE (B_GENERAL_ERROR_BASE + 0x2000)
#define B_INTERFACE_ERROR_BASE (B_GENERAL_ERROR_BASE + 0x3000)
#define B_TRANSLATION_ERROR_BASE (B_GENERAL_ERROR_BASE + 0x4800)

#define B_OK ((status_t)0)
#define B_NO_ERROR ((status_t)0)
// Equals B_NOT_ALLOWED where EPERM is 1, as on Linux, so a switch cannot have a case for both.
#define B_ERROR (-1)
#define B_NO_MEMORY (-ENOMEM)
#define B_NO_MORE_THREADS (-EAGAIN)
#define B_BAD_VALUE (-EINVAL)
#define B_IO_ERROR (-EIO)
#define B_PERMISSION_DENIED (-EACCES)
#define B_NOT_ALLOWED (-EPERM)
#define B_ENTRY_NOT_FOUND (-ENOENT)
#define B_FILE_EXISTS (-EEXIST)
#define B_NAME_NOT_FOUND (B_GENERAL_ERROR_BASE + 0x0B)
#define B_TIMED_OUT (-ETIMEDOUT)
#define B_BAD_DATA (B_GENERAL_ERROR_BASE + 0x10)
#define B_UNSUPPORTED (-ENOTSUP)
#define B_BAD_INDEX (B_GENERAL_ERROR_BASE + 0x11)
#define B_NO_INIT (B_GENERAL_ERROR_BASE + 0x12)
#define B_BAD_HANDLER (B_APP_ERROR_BASE + 0x01)
#define B_BAD_PORT_ID (B_APP_ERROR_BASE + 0x02)

#define B_NO_TRANSLATOR (B_TRANSLATION_ERROR_BASE + 1)
#define B_ILLEGAL_DATA (B_TRANSLATION_ERROR_BASE + 2)

#define B_FROM_POSIX_ERROR(error) (-(error))
// Meaningful for negated errno values only: -2 gives ENOENT, but a code counted from INT_MIN gives
// no errno (B_BAD_DATA becomes 2147483632).
#define B_TO_POSIX_ERROR(error) (-(error))

#endif
