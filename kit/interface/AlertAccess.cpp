/*
 * Reads an alert's stored text, type and buttons without changing them; Lines() asks the alert's
 * view instead and returns the lines by value.
 */
#include "interface/AlertAccess.h"

#include "interface/AlertView.h"

namespace kit {

const std::string& AlertAccess::Text(const BAlert* alert) {
    return alert->fText;
}

alert_type AlertAccess::Type(const BAlert* alert) {
    return alert->fType;
}

std::vector<std::string> AlertAccess::Lines(const BAlert* alert) {
    return alert->fView->Lines();
}

int32 AlertAccess::CountButtons(const BAlert* alert) {
    return (int32)alert->fButtons.size();
}

}  // namespace kit
