// libbe's own initialisation: the one place where the kit's layers are
// connected to each other. The application kit opens its server through an
// interface (app/AppServerLink.h) that the interface kit implements on the
// display, and the interface kit tells assistive technology through hooks
// (interface/AccessibilityHooks.h) that the accessibility layer implements;
// neither lower layer knows the one above it. On the platform, libbe is one
// library that sets itself up as it loads; here it runs as a program that
// links libbe starts, before main.
#include "accessibility/AccessibilityLink.h"
#include "interface/WindowServerLink.h"

namespace {

__attribute__((constructor)) void InitLibBe() {
    kit::ConnectWindowServer();
    kit::ConnectAccessibility();
}

}  // namespace
