#include "BridgeRegistry.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <cstring>

namespace kit::bridge {

namespace {

// The bridge asks the registry to take the application in, and once it is
// answered asks which events have listeners. The registry tells the desktop
// that it took the application in, and answers its callers in the order it
// was asked; the bus keeps that order on the bridge's one connection. So,
// once that news came, a question asked on the same connection is answered
// after the registry's answer to the bridge, and a second one after its
// answer to the question the bridge then asked.
constexpr int kRoundTrips = 2;

const char kEventInterface[] = "org.a11y.atspi.Event.Object";

struct Wait {
    void (*then)() = nullptr;
    int roundTripsLeft = kRoundTrips;
    bool taken = false;
};

void Ask(Wait* wait);

void Answered(DBusPendingCall* call, void* data) {
    auto* wait = static_cast<Wait*>(data);
    dbus_pending_call_unref(call);
    if (--wait->roundTripsLeft > 0) {
        Ask(wait);
        return;
    }
    wait->then();
}

void Ask(Wait* wait) {
    DBusConnection* bus = atspi_get_a11y_bus();
    DBusMessage* question =
        dbus_message_new_method_call("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                     "org.a11y.atspi.Registry", "GetRegisteredEvents");
    DBusPendingCall* call = nullptr;
    const bool sent =
        question != nullptr &&
        dbus_connection_send_with_reply(bus, question, &call, DBUS_TIMEOUT_USE_DEFAULT) &&
        call != nullptr;
    if (question != nullptr)
        dbus_message_unref(question);
    if (sent && dbus_pending_call_set_notify(call, Answered, wait, nullptr))
        return;
    if (call != nullptr)
        dbus_pending_call_unref(call);
}

// Whether `message` is the desktop's news that the application with the bus
// name `self` was added: ChildrenChanged ("add", index, 0, (name, path)).
bool IsTakenIn(DBusMessage* message, const char* self) {
    if (!dbus_message_is_signal(message, kEventInterface, "ChildrenChanged"))
        return false;
    DBusMessageIter args;
    const char* detail = nullptr;
    if (!dbus_message_iter_init(message, &args) ||
        dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
        return false;
    dbus_message_iter_get_basic(&args, &detail);
    if (strncmp(detail, "add", 3) != 0)
        return false;
    for (int skip = 0; skip < 3; skip++) {
        if (!dbus_message_iter_next(&args))
            return false;
    }
    if (dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT)
        return false;
    DBusMessageIter any, child;
    dbus_message_iter_recurse(&args, &any);
    if (dbus_message_iter_get_arg_type(&any) != DBUS_TYPE_STRUCT)
        return false;
    dbus_message_iter_recurse(&any, &child);
    if (dbus_message_iter_get_arg_type(&child) != DBUS_TYPE_STRING)
        return false;
    const char* name = nullptr;
    dbus_message_iter_get_basic(&child, &name);
    return strcmp(name, self) == 0;
}

DBusHandlerResult Watch(DBusConnection* bus, DBusMessage* message, void* data) {
    auto* wait = static_cast<Wait*>(data);
    const char* self = dbus_bus_get_unique_name(bus);
    if (!wait->taken && self != nullptr && IsTakenIn(message, self)) {
        wait->taken = true;
        Ask(wait);
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

}  // namespace

void AfterBridgeRegistered(void (*then)()) {
    DBusConnection* bus = atspi_get_a11y_bus();
    if (bus == nullptr)
        return;
    // Messages that came while the bridge started wait to be dispatched on
    // this thread, so the news cannot have been missed. The filter and its
    // state stay for the process's life: once done, it looks at a flag.
    static Wait wait;
    wait.then = then;
    dbus_bus_add_match(bus,
                       "type='signal',interface='org.a11y.atspi.Event.Object',"
                       "member='ChildrenChanged'",
                       nullptr);
    dbus_connection_add_filter(bus, Watch, &wait, nullptr);
}

}  // namespace kit::bridge
