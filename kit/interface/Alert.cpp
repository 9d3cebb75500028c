#include <Alert.h>

#include <Application.h>
#include <Button.h>
#include <Message.h>

#include "app/LooperAccess.h"
#include "interface/AlertIcons.h"
#include "interface/AlertView.h"
#include "interface/ButtonPainting.h"
#include "interface/TextWrap.h"
#include "server/Display.h"
#include "support/OneLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cassert>
#include <cmath>
#include <limits>
#include <condition_variable>
#include <mutex>

namespace {

// A button was chosen: "which" is its index.
const uint32 kButtonChosen = '_ALB';

const float kMinWidth = 330;
const float kUsualButtonWidth = 75;
const float kLabelPadding = 24;   // beside a label, both sides together
const float kButtonPadding = 14;  // above and below a label, together
const float kButtonSpacing = 8;
// The most of the screen's height an alert takes: the rest is room for the
// window manager's frame and panels, which cover part of the screen.
const float kMostOfTheScreen = 0.75f;

// The screen, or an empty rectangle when there is no display to ask.
BRect ScreenFrame() {
    int32 width = 0;
    int32 height = 0;
    if (kit::Display* display = kit::GetDisplay()) {
        // In the program's own units: the display's pixels over its scale.
        display->GetScreenSize(&width, &height);
        width /= display->Scale();
        height /= display->Scale();
    }
    return BRect(0, 0, width - 1, height - 1);
}

}  // namespace

// Where Go() waits for the alert to be gone.
struct BAlert::Waiter {
    std::mutex lock;
    std::condition_variable gone;
    bool finished = false;
    int32 result = -1;
};

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
               const char* button2, button_width width, alert_type type)
    : BWindow(BRect(0, 0, kMinWidth - 1, 99), title, B_MODAL_WINDOW,
              B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_NOT_CLOSABLE),
      fView(new kit::AlertView(Bounds(), type)) {
    assert(button0 != nullptr);
    AddChild(fView);
    const char* labels[] = {button0, button1, button2};
    for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
        BMessage* message = new BMessage(kButtonChosen);
        message->AddInt32("which", i);
        // The alert, as the window, is each button's target.
        auto* button = new BButton(BRect(0, 0, 9, 9), labels[i], labels[i], message);
        fView->AddChild(button);
        fButtons.push_back(button);
    }
    if (!fButtons.empty()) {
        fButtons.back()->MakeDefault(true);
        fButtons.back()->MakeFocus(true);
    }
    _Layout(text != nullptr ? text : "", width);
}

BAlert::~BAlert() = default;

void BAlert::_Layout(const std::string& text, button_width width) {
    font_height fontHeight;
    fView->GetFontHeight(&fontHeight);
    const float buttonHeight = std::ceil(fontHeight.ascent + fontHeight.descent) + kButtonPadding;
    const float ring = kit::kDefaultRingWidth;

    std::vector<float> widths;
    for (BButton* button : fButtons) {
        float labelWidth = std::ceil(fView->StringWidth(button->Label())) + kLabelPadding;
        widths.push_back(width == B_WIDTH_FROM_LABEL ? labelWidth
                                                     : std::max(labelWidth, kUsualButtonWidth));
    }
    if (width == B_WIDTH_FROM_WIDEST && !widths.empty())
        std::fill(widths.begin(), widths.end(), *std::max_element(widths.begin(), widths.end()));
    if (!widths.empty())
        widths.back() += 2 * ring;
    float rowWidth = 0;
    for (float buttonWidth : widths)
        rowWidth += buttonWidth + kButtonSpacing;

    using kit::AlertView;
    const float alertWidth = std::max(
        kMinWidth, AlertView::kStripeWidth + AlertView::kMargin + rowWidth + AlertView::kMargin);
    const float textWidth = alertWidth - AlertView::kTextLeft - AlertView::kMargin;
    const float rowHeight = buttonHeight + (fButtons.empty() ? 0 : 2 * ring);
    // As many lines as keep the alert, and so its buttons, on the screen.
    size_t maxLines = std::numeric_limits<size_t>::max();
    const BRect screen = ScreenFrame();
    if (screen.IsValid()) {
        const float around =
            AlertView::kTextTop + AlertView::kMargin + 2 + rowHeight + AlertView::kMargin;
        const float room = std::floor((screen.Height() + 1) * kMostOfTheScreen) - around;
        maxLines = size_t(std::max(1.0f, std::floor(room / fView->LineHeight())));
    }
    fView->SetText(text);
    fView->SetLines(kit::WrapText(
        text, textWidth,
        [this](const std::string& piece) { return fView->StringWidth(piece.c_str()); }, maxLines));

    const float contentBottom =
        std::max(fView->TextBottom(), AlertView::kIconTop + kit::kAlertIconSize - 1);
    const float rowTop = contentBottom + 1 + AlertView::kMargin + 2;
    const float alertHeight = rowTop + rowHeight + AlertView::kMargin;
    ResizeTo(alertWidth - 1, alertHeight - 1);

    // Right-aligned, in index order: the default button is the rightmost.
    float right = alertWidth - AlertView::kMargin;
    for (size_t i = fButtons.size(); i-- > 0;) {
        const bool isDefault = i + 1 == fButtons.size();
        const float height = buttonHeight + (isDefault ? 2 * ring : 0);
        const float left = right - widths[i];
        fButtons[i]->MoveTo(left, rowTop + std::floor((rowHeight - height) / 2));
        fButtons[i]->ResizeTo(widths[i] - 1, height - 1);
        right = left - kButtonSpacing;
    }
}

int32 BAlert::Go() {
    assert(!_IsLooperThread());
    auto waiter = std::make_shared<Waiter>();
    fWaiter = waiter;
    _Place();
    // From here on the alert may be gone at any moment.
    Show();
    // A window whose thread waits here keeps nothing locked meanwhile, so
    // that others (assistive technology reading its views) are not held up.
    // Its thread is the one waiting, so it cannot quit or be deleted before
    // its locks are taken back.
    std::vector<std::pair<BWindow*, int32>> released;
    for (int32 i = 0; be_app != nullptr && be_app->WindowAt(i) != nullptr; i++) {
        BWindow* window = be_app->WindowAt(i);
        int32 count = 0;
        for (; window != this && window->IsLocked(); count++)
            window->Unlock();
        if (count > 0)
            released.emplace_back(window, count);
    }
    {
        std::unique_lock<std::mutex> lock(waiter->lock);
        waiter->gone.wait(lock, [&] { return waiter->finished; });
    }
    for (auto& [window, count] : released) {
        while (count-- > 0)
            window->Lock();
    }
    return waiter->result;
}

status_t BAlert::Go(BInvoker* invoker) {
    fInvoker.reset(invoker);
    _Place();
    Show();
    return B_OK;
}

void BAlert::_Place() {
    // Over the window the user works in: the one whose thread asks.
    BRect over;
    if (be_app != nullptr) {
        for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
            if (window != this && kit::LooperAccess::IsLooperThread(window)) {
                over = window->Frame();
                break;
            }
        }
    }
    const BRect screen = ScreenFrame();
    if (!over.IsValid())
        over = screen;
    BRect frame = Frame();
    float left = std::floor(over.left + (over.Width() - frame.Width()) / 2);
    float top = std::floor(over.top + (over.Height() - frame.Height()) / 2);
    // All of it on the screen, even over a window near an edge.
    if (screen.IsValid()) {
        left = std::max(screen.left, std::min(left, screen.right - frame.Width()));
        top = std::max(screen.top, std::min(top, screen.bottom - frame.Height()));
    }
    MoveTo(left, top);
}

BButton* BAlert::ButtonAt(int32 index) const {
    if (index < 0 || index >= (int32)fButtons.size())
        return nullptr;
    return fButtons[index];
}

void BAlert::DispatchMessage(BMessage* message, BHandler* handler) {
    // Enter picks the default button wherever the focus is.
    if (message->what == B_KEY_DOWN && handler == this && !fButtons.empty()) {
        const char* bytes = nullptr;
        int32 modifiers = 0;
        message->FindInt32("modifiers", &modifiers);
        if (message->FindString("bytes", &bytes) == B_OK && bytes[0] == B_ENTER &&
            bytes[1] == '\0' && (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0 &&
            fButtons.back()->IsEnabled()) {
            fButtons.back()->Invoke();
            return;
        }
    }
    BWindow::DispatchMessage(message, handler);
}

void BAlert::MessageReceived(BMessage* message) {
    int32 which;
    if (message->what == kButtonChosen && message->FindInt32("which", &which) == B_OK) {
        _Choose(which);
        return;
    }
    BWindow::MessageReceived(message);
}

void BAlert::_Choose(int32 index) {
    if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
        BMessage message(*fInvoker->Message());
        message.AddInt32("which", index);
        fInvoker->Invoke(&message);
    }
    if (fWaiter != nullptr) {
        std::lock_guard<std::mutex> lock(fWaiter->lock);
        fWaiter->result = index;
    }
    Quit();
}

void BAlert::_ShowFailed(status_t error) {
    // The user must still learn what the alert had to say.
    std::string text;
    for (const std::string& line : fView->Lines())
        text += line + " ";
    fprintf(stderr, "%s: %s: %s (the alert could not be shown: %s)\n",
            program_invocation_short_name, kit::OneLine(Title()).c_str(),
            kit::OneLine(text).c_str(), strerror(B_TO_POSIX_ERROR(error)));
    if (fWaiter != nullptr) {
        std::lock_guard<std::mutex> lock(fWaiter->lock);
        fWaiter->result = -1;
        fWaiter->finished = true;
    }
}

void BAlert::_LoopEnded() {
    std::shared_ptr<Waiter> waiter = fWaiter;
    BWindow::_LoopEnded();  // deletes the alert
    if (waiter != nullptr) {
        std::lock_guard<std::mutex> lock(waiter->lock);
        waiter->finished = true;
        waiter->gone.notify_all();
    }
}
