// Launch behaviour of applications: the values of an executable's
// BEOS:APP_FLAGS resource.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <SupportDefs.h>

// How many instances may run. A single-launch application runs once per
// executable file; launching it again brings the running instance to the
// front instead. The kit runs applications of any other kind as many times
// as they are launched.
#define B_SINGLE_LAUNCH (0x0)
#define B_MULTIPLE_LAUNCH (0x1)
#define B_EXCLUSIVE_LAUNCH (0x2)
#define B_LAUNCH_MASK (0x3)

#define B_BACKGROUND_APP (0x4)
#define B_ARGV_ONLY (0x8)

#endif
