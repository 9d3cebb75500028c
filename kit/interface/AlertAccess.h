// Kit-internal access to what an alert shows, for the kit's tests.
#ifndef KIT_INTERFACE_ALERT_ACCESS_H
#define KIT_INTERFACE_ALERT_ACCESS_H

#include <Alert.h>

#include <string>
#include <vector>

namespace kit {

class AlertAccess {
public:
    static const std::string& Text(const BAlert* alert);
    static alert_type Type(const BAlert* alert);
    // The text as laid out, one entry a line.
    static std::vector<std::string> Lines(const BAlert* alert);
    static int32 CountButtons(const BAlert* alert);
};

}  // namespace kit

#endif
