// The codes of the messages that the kit itself sends.
#ifndef _APP_DEFS_H
#define _APP_DEFS_H

#include <SupportDefs.h>

enum {
    // Application and looper protocol.
    B_QUIT_REQUESTED = '_QRQ',  // asks a looper to quit: QuitRequested() decides
    B_READY_TO_RUN = '_RTR',
    B_ABOUT_REQUESTED = '_ABR',
    // A single-launch application was launched again: bring it to the front.
    B_SILENT_RELAUNCH = 'AREL',

    // Input, delivered by a window to the view concerned. Fields: "when" (int64),
    // "where" (BPoint, in the receiving view's coordinates), "buttons",
    // "modifiers" and "clicks" (int32) for the mouse; "be:wheel_delta_y" (float)
    // for the wheel; "bytes" (string), "raw_char" and "modifiers" (int32) for keys.
    B_MOUSE_DOWN = '_MDN',
    B_MOUSE_UP = '_MUP',
    B_MOUSE_MOVED = '_MMV',
    B_MOUSE_WHEEL_CHANGED = '_MWC',
    B_KEY_DOWN = '_KYD',
    B_KEY_UP = '_KYU',
    B_UNMAPPED_KEY_DOWN = '_UKD',  // a key without bytes: a modifier, say
    B_UNMAPPED_KEY_UP = '_UKU',

    // Window state. B_WINDOW_ACTIVATED carries "active" (bool).
    B_WINDOW_ACTIVATED = '_ACT',
    B_PULSE = '_PUL',

    // Controls: the default message of an invoked control, with "when" and "source".
    B_CONTROL_INVOKED = 'CIVK',
    B_CONTROL_MODIFIED = 'CMOD',
};

#endif
