// Shared by the tests of controls, pictures and alerts: a handler that records
// what it is sent, and reading pixels back from a window.
#ifndef KIT_TEST_CONTROL_TEST_SUPPORT_H
#define KIT_TEST_CONTROL_TEST_SUPPORT_H

#include "EventLog.h"
#include "WindowDriver.h"

#include <Handler.h>
#include <Message.h>

#include "app/LooperAccess.h"

#include <mutex>
#include <string>
#include <vector>

namespace kit::test {

inline std::string FourCC(uint32 what) {
    return {char(what >> 24), char(what >> 16), char(what >> 8), char(what)};
}

// Logs the code of each message it handles ("save"), marked when it is
// handled off its looper's thread, and keeps a copy of each message.
class Receiver : public BHandler {
public:
    Receiver() : BHandler("receiver") {}

    void MessageReceived(BMessage* message) override {
        {
            std::lock_guard<std::mutex> lock(fLock);
            fMessages.push_back(*message);
        }
        bool onItsThread = Looper() != nullptr && LooperAccess::IsLooperThread(Looper());
        log.Add(FourCC(message->what) + (onItsThread ? "" : " (off its thread)"));
    }

    std::vector<BMessage> Messages() const {
        std::lock_guard<std::mutex> lock(fLock);
        return fMessages;
    }

    EventLog log;

private:
    mutable std::mutex fLock;
    std::vector<BMessage> fMessages;
};

// What the window shows in `rect` (window coordinates), row by row.
inline std::vector<rgb_color> Pixels(const WindowDriver& driver, BRect rect) {
    std::vector<rgb_color> pixels;
    for (int32 y = (int32)rect.top; y <= (int32)rect.bottom; y++) {
        for (int32 x = (int32)rect.left; x <= (int32)rect.right; x++)
            pixels.push_back(driver.Pixel(x, y).value_or(rgb_color{1, 2, 3, 4}));
    }
    return pixels;
}

inline int CountPixels(const WindowDriver& driver, BRect rect, rgb_color color) {
    int count = 0;
    for (const rgb_color& pixel : Pixels(driver, rect))
        count += pixel == color ? 1 : 0;
    return count;
}

}  // namespace kit::test

#endif
