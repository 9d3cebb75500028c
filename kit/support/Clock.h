// The kit's one clock for event times: microseconds on a clock that never
// goes back, as the platform's `when` fields and double-click times count.
#ifndef KIT_SUPPORT_CLOCK_H
#define KIT_SUPPORT_CLOCK_H

#include <SupportDefs.h>

namespace kit {

bigtime_t MonotonicMicroseconds();

}  // namespace kit

#endif
