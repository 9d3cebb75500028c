#include <Window.h>

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>
#include <View.h>

#include "app/MessagePort.h"
#include "graphics/CairoPainter.h"
#include "graphics/MappedSurface.h"
#include "interface/AccessibilityHooks.h"
#include "interface/AppIcons.h"
#include "interface/AppModality.h"
#include "interface/DisplayEventPoster.h"
#include "interface/InputRouter.h"
#include "server/Display.h"
#include "support/OneLine.h"

#include <cairo.h>
#include <errno.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cassert>

namespace {

window_look LookOf(window_type type) {
    switch (type) {
        case B_DOCUMENT_WINDOW:
            return B_DOCUMENT_WINDOW_LOOK;
        case B_MODAL_WINDOW:
            return B_MODAL_WINDOW_LOOK;
        case B_BORDERED_WINDOW:
            return B_BORDERED_WINDOW_LOOK;
        case B_FLOATING_WINDOW:
            return B_FLOATING_WINDOW_LOOK;
        default:
            return B_TITLED_WINDOW_LOOK;
    }
}

window_feel FeelOf(window_type type) {
    switch (type) {
        case B_MODAL_WINDOW:
            return B_MODAL_APP_WINDOW_FEEL;
        case B_FLOATING_WINDOW:
            return B_FLOATING_APP_WINDOW_FEEL;
        default:
            return B_NORMAL_WINDOW_FEEL;
    }
}

window_type TypeOf(window_look look, window_feel feel) {
    for (window_type type : {B_TITLED_WINDOW, B_DOCUMENT_WINDOW, B_MODAL_WINDOW, B_BORDERED_WINDOW,
                             B_FLOATING_WINDOW}) {
        if (LookOf(type) == look && FeelOf(type) == feel)
            return type;
    }
    return B_UNTYPED_WINDOW;
}

// The device pixels of `length` platform pixels at `scale`: at a fractional
// scale, as the compositor rounds the window's size.
int32 DevicePixels(int32 length, float scale) {
    return (int32)std::lround(length * scale);
}

// A surface for the frame's content, `scale` device pixels to a platform
// pixel; drawing into it stays in platform pixels. The memory of one that is
// shown is mapped in at once, since its first frame writes all of it.
std::unique_ptr<cairo_surface_t, kit::SurfaceRelease> MakeSurface(BRect frame, float scale = 1,
                                                                  bool shown = false) {
    const int width = std::max(1, DevicePixels(frame.IntegerWidth() + 1, scale));
    const int height = std::max(1, DevicePixels(frame.IntegerHeight() + 1, scale));
    cairo_surface_t* surface = shown ? kit::MakeMappedSurface(width, height) : nullptr;
    if (surface == nullptr)
        surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (scale != 1)
        cairo_surface_set_device_scale(surface, scale, scale);
    return std::unique_ptr<cairo_surface_t, kit::SurfaceRelease>(surface);
}

// Fills what the views leave partly covered at a fractional scale, the last
// device row or column, so that no pixel of the window is see-through.
void FillBehindViews(cairo_surface_t* surface, uint32 background) {
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, (background >> 16 & 0xff) / 255.0, (background >> 8 & 0xff) / 255.0,
                         (background & 0xff) / 255.0);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
}

// What shows where a window manager makes the window larger than its
// content: the colour of the view that fills the window, else the panel's.
uint32 BackgroundOf(BView* topView, BRect bounds) {
    rgb_color color = ui_color(B_PANEL_BACKGROUND_COLOR);
    for (int32 i = 0; BView* child = topView->ChildAt(i); i++) {
        const rgb_color viewColor = child->ViewColor();
        if (child->Frame().Contains(bounds) && viewColor != B_TRANSPARENT_COLOR) {
            color = viewColor;
            break;
        }
    }
    return (uint32)color.red << 16 | (uint32)color.green << 8 | color.blue;
}

// Clips to the pixels of an inclusive window rectangle.
void ClipTo(cairo_t* cairo, BRect rect) {
    cairo_rectangle(cairo, rect.left, rect.top, rect.Width() + 1, rect.Height() + 1);
    cairo_clip(cairo);
}

}  // namespace

void kit::SurfaceRelease::operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
}

struct BWindow::DirectDrawing {
    DirectDrawing(BView* view, cairo_t* cairo) : view(view), cairo(cairo), painter(cairo) {}
    ~DirectDrawing() { cairo_destroy(cairo); }

    BView* view;
    cairo_t* cairo;
    kit::CairoPainter painter;
};

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title) {
    _Init(frame, title, LookOf(type), FeelOf(type), flags, workspace);
    fType = type;
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title) {
    _Init(frame, title, look, feel, flags, workspace);
}

void BWindow::_Init(BRect frame, const char* title, window_look look, window_feel feel,
                    uint32 flags, uint32 workspace) {
    fTitle = title != nullptr ? title : "";
    fType = TypeOf(look, feel);
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    fWorkspaces = workspace;
    fFrame = frame;
    fSurface = MakeSurface(frame);
    fEventPoster = std::make_unique<kit::DisplayEventPoster>(fPort, IsModal());

    fTopView = new BView(Bounds(), nullptr, B_FOLLOW_ALL_SIDES, 0);
    fTopView->fWindow = this;
    fTopView->fAttached = true;
    AddHandler(fTopView);
    fRouter = std::make_unique<kit::InputRouter>(this, fTopView);
    fDirty = Bounds();

    if (be_app != nullptr)
        be_app->_AddWindow(this, this);
}

BWindow::~BWindow() {
    // Under the lock: whoever reads the views for assistive technology holds
    // it, and finds the window gone once it gets it.
    if (kit::AccessibilityHooks* hooks = kit::GetAccessibilityHooks()) {
        Lock();
        hooks->WindowGone(this);
        Unlock();
    }
    if (be_app != nullptr)
        be_app->_RemoveWindow(this);
    _EndDirectDrawing();
    // The other windows take input again from the moment this one leaves
    // the screen, not some time after.
    if (fModalShown)
        kit::ModalWindowGone();
    // No input may arrive for a window that is going away.
    if (fDisplay != nullptr && fDisplayId >= 0)
        fDisplay->DestroyWindow(fDisplayId);
    while (fTopView->CountChildren() > 0) {
        BView* child = fTopView->ChildAt(fTopView->CountChildren() - 1);
        fTopView->RemoveChild(child);
        delete child;
    }
    RemoveHandler(fTopView);
    fTopView->fWindow = nullptr;
    fTopView->fAttached = false;
    delete fTopView;
}

void BWindow::Quit() {
    BLooper::Quit();
}

bool BWindow::QuitRequested() {
    return true;
}

void BWindow::DispatchMessage(BMessage* message, BHandler* handler) {
    const bool key = message->what == B_KEY_DOWN || message->what == B_KEY_UP ||
                     message->what == B_UNMAPPED_KEY_DOWN || message->what == B_UNMAPPED_KEY_UP;
    if (key) {
        // Assistive technology hears every key first, and keeps those it
        // takes (a screen reader's own commands).
        kit::AccessibilityHooks* hooks = kit::GetAccessibilityHooks();
        if (hooks != nullptr && hooks->WantsKeys()) {
            if (_OfferKey(hooks, *message))
                return;
            // The focus may have moved meanwhile, and the view gone.
            if (handler != this)
                handler = PreferredHandler() != nullptr ? PreferredHandler() : this;
        }
        if (message->what == B_UNMAPPED_KEY_DOWN || message->what == B_UNMAPPED_KEY_UP)
            return;
    }
    if (message->what == kit::kScaleChangedMessage) {
        float scale = 0;
        if (message->FindFloat("scale", &scale) == B_OK)
            _Rescale(scale);
        return;
    }
    // Input goes to the view concerned: the one it names, or the one the
    // router picks when it is sent to the window itself.
    if (fRouter->Route(message, handler))
        return;
    BLooper::DispatchMessage(message, handler);
}

bool BWindow::_OfferKey(kit::AccessibilityHooks* hooks, const BMessage& key) {
    // The listeners may read this window's views while they decide: its
    // locks are let go meanwhile, as while an alert's Go() waits. Its thread
    // is the one waiting, so it cannot quit or be deleted before then.
    int32 released = 0;
    for (; IsLocked(); released++)
        Unlock();
    const bool consumed = hooks->KeyOffered(key);
    while (released-- > 0)
        Lock();
    return consumed;
}

void BWindow::MessageReceived(BMessage* message) {
    if (message->what == B_SILENT_RELAUNCH) {
        // The application was launched again: come to the front.
        Activate();
        return;
    }
    BLooper::MessageReceived(message);
}

void BWindow::WindowActivated(bool) {}

void BWindow::FrameMoved(BPoint) {}

// #pragma mark - Showing

void BWindow::Show() {
    Lock();
    if (!fStarted) {
        fStarted = true;
        fShowLevel = 0;
        fDirty = Bounds();
        _CountAsModal();
        _OpenOnDisplay();
        if (!_StartThread())
            return;  // unlocked and gone
        if (kit::AccessibilityHooks* hooks = kit::GetAccessibilityHooks())
            hooks->WindowShown(this);
    } else if (fShowLevel > 0 && --fShowLevel == 0) {
        _ShowAgain();
    }
    Unlock();
}

void BWindow::_CountAsModal() {
    if (!IsModal())
        return;
    fModalShown = true;
    kit::ModalWindowShown();
}

// Makes the display window, paints the first frame into it and maps it.
void BWindow::_OpenOnDisplay() {
    fDisplay = kit::GetDisplay();
    if (fDisplay == nullptr)
        return;
    // On a scaled screen every platform pixel is scale x scale device
    // pixels; the window, its surface and its input follow. The surface is
    // made anew in any case, for the first frame, which paints all of it.
    fScale = std::max<int32>(
        1, fDisplay->ScaleToFit(fFrame.IntegerWidth() + 1, fFrame.IntegerHeight() + 1));
    _EndDirectDrawing();
    fSurface = MakeSurface(fFrame, fScale, true);
    if (fScale != 1)
        fEventPoster->SetScale(fScale);
    fDisplayId = fDisplay->CreateWindow(_DisplayRequest(), fEventPoster.get());
    // The first frame is painted here, before the window is mapped, so that
    // it appears with its content instead of blank, and without waiting for
    // its thread to start. That thread does not run yet, and the caller
    // holds the lock.
    _Paint();
    fDisplay->ShowWindow(fDisplayId);
    fDisplay->ActivateWindow(fDisplayId);
}

// What the display is asked for: the window in device pixels, its title,
// decorations, icons and, for a modal one, the window it belongs to.
kit::WindowRequest BWindow::_DisplayRequest() const {
    kit::WindowRequest request;
    request.title = fTitle;
    request.x = DevicePixels((int32)fFrame.left, fScale);
    request.y = DevicePixels((int32)fFrame.top, fScale);
    request.width = DevicePixels(fFrame.IntegerWidth() + 1, fScale);
    request.height = DevicePixels(fFrame.IntegerHeight() + 1, fScale);
    request.resizable = (fFlags & B_NOT_RESIZABLE) != B_NOT_RESIZABLE;
    request.zoomable = (fFlags & B_NOT_ZOOMABLE) == 0;
    request.minimizable = (fFlags & B_NOT_MINIMIZABLE) == 0;
    request.modal = IsModal();
    request.background = BackgroundOf(fTopView, Bounds());
    if (fDisplay->ShowsWindowIcons())
        request.icons = kit::AppIcons();
    if (request.modal)
        request.transientFor = _ModalParentId();
    request.instanceName = program_invocation_short_name;
    request.className = program_invocation_short_name;
    return request;
}

// Starts the window's thread, under the lock. False when it could not: the
// window is then unlocked, said so and deleted.
bool BWindow::_StartThread() {
    const thread_id thread = Run();
    if (thread < 0) {
        // Without its thread the window could neither be used nor closed.
        Unlock();
        _ShowFailed(thread);
        Quit();  // it never ran: deleted at once
        return false;
    }
    // Still locked: the new thread cannot quit the window meanwhile.
    if (be_app != nullptr)
        be_app->_WindowThreadStarted(_LoopThread());
    return true;
}

void BWindow::_ShowAgain() {
    if (fDisplay != nullptr)
        fDisplay->ShowWindow(fDisplayId);
    fDirty = Bounds();
    _Invalidate(Bounds());
}

void BWindow::_Rescale(float scale) {
    if (scale <= 0 || scale == fScale || fDisplay == nullptr || fDisplayId < 0)
        return;
    fScale = scale;
    _EndDirectDrawing();
    fSurface = MakeSurface(fFrame, fScale, true);
    if (std::floor(fScale) != fScale)
        FillBehindViews(fSurface.get(), BackgroundOf(fTopView, Bounds()));
    fDirty = Bounds();
    _Invalidate(Bounds());
}

void BWindow::_ShowFailed(status_t error) {
    fprintf(stderr, "%s: cannot open the window \"%s\": %s\n", program_invocation_short_name,
            kit::OneLine(fTitle).c_str(), strerror(B_TO_POSIX_ERROR(error)));
    fflush(nullptr);
    _exit(EXIT_FAILURE);
}

int32 BWindow::_ModalParentId() const {
    if (be_app == nullptr)
        return -1;
    const BWindow* parent = nullptr;
    for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++) {
        if (window == this || window->IsModal() || !window->fStarted || window->fDisplayId < 0)
            continue;
        if (window->_IsLooperThread()) {
            parent = window;
            break;
        }
        if (parent == nullptr && !window->IsHidden())
            parent = window;
    }
    return parent != nullptr ? parent->fDisplayId : -1;
}

void BWindow::Hide() {
    Lock();
    if (fShowLevel++ == 0 && fStarted && fDisplay != nullptr)
        fDisplay->HideWindow(fDisplayId);
    Unlock();
}

bool BWindow::IsHidden() const {
    return fShowLevel > 0;
}

void BWindow::Activate(bool active) {
    if (active && fDisplay != nullptr && fDisplayId >= 0)
        fDisplay->ActivateWindow(fDisplayId);
}

bool BWindow::IsActive() const {
    return fRouter->IsActive();
}

// #pragma mark - Views

void BWindow::AddChild(BView* child, BView* before) {
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child) {
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const {
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const {
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const {
    return fTopView->FindView(name);
}

BView* BWindow::FindView(BPoint point) const {
    BView* view = fTopView->_ViewAt(point);
    return view == fTopView ? nullptr : view;
}

BView* BWindow::CurrentFocus() const {
    return fRouter->Focus();
}

void BWindow::_ViewDetached(BView* view) {
    fRouter->Forget(view);
    if (kit::AccessibilityHooks* hooks = kit::GetAccessibilityHooks())
        hooks->ViewDetached(view);
    if (fDirect && fDirect->view == view)
        _EndDirectDrawing();
}

// #pragma mark - Geometry and attributes

BRect BWindow::Frame() const {
    return fFrame;
}

BRect BWindow::Bounds() const {
    return BRect(0, 0, fFrame.Width(), fFrame.Height());
}

void BWindow::MoveTo(BPoint where) {
    if (where == fFrame.LeftTop())
        return;
    fFrame.OffsetTo(where);
    if (fDisplay != nullptr && fDisplayId >= 0)
        fDisplay->MoveWindow(fDisplayId, DevicePixels((int32)where.x, fScale),
                             DevicePixels((int32)where.y, fScale));
}

void BWindow::MoveTo(float x, float y) {
    MoveTo(BPoint(x, y));
}

void BWindow::MoveBy(float dx, float dy) {
    MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void BWindow::ResizeTo(float width, float height) {
    assert(!fStarted);
    if (fStarted || (width == fFrame.Width() && height == fFrame.Height()))
        return;
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    fSurface = MakeSurface(fFrame);
    fTopView->ResizeTo(width, height);
    fDirty = Bounds();
}

void BWindow::ResizeBy(float dx, float dy) {
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

const char* BWindow::Title() const {
    return fTitle.c_str();
}

void BWindow::SetTitle(const char* title) {
    fTitle = title != nullptr ? title : "";
    SetName(fTitle.c_str());
    if (fDisplay != nullptr && fDisplayId >= 0)
        fDisplay->SetTitle(fDisplayId, fTitle);
}

window_type BWindow::Type() const {
    return fType;
}

window_look BWindow::Look() const {
    return fLook;
}

uint32 BWindow::Flags() const {
    return fFlags;
}

uint32 BWindow::Workspaces() const {
    return fWorkspaces;
}

bool BWindow::IsModal() const {
    return fFeel == B_MODAL_APP_WINDOW_FEEL || fFeel == B_MODAL_SUBSET_WINDOW_FEEL ||
           fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

void BWindow::ConvertToScreen(BPoint* point) const {
    *point += fFrame.LeftTop();
}

BPoint BWindow::ConvertToScreen(BPoint point) const {
    return point + fFrame.LeftTop();
}

void BWindow::ConvertToScreen(BRect* rect) const {
    rect->OffsetBy(fFrame.LeftTop());
}

BRect BWindow::ConvertToScreen(BRect rect) const {
    ConvertToScreen(&rect);
    return rect;
}

void BWindow::ConvertFromScreen(BPoint* point) const {
    *point -= fFrame.LeftTop();
}

BPoint BWindow::ConvertFromScreen(BPoint point) const {
    return point - fFrame.LeftTop();
}

void BWindow::ConvertFromScreen(BRect* rect) const {
    rect->OffsetBy(-fFrame.left, -fFrame.top);
}

BRect BWindow::ConvertFromScreen(BRect rect) const {
    ConvertFromScreen(&rect);
    return rect;
}

// #pragma mark - Painting

void BWindow::UpdateIfNeeded() {
    if (_IsRunning() && !_IsLooperThread())
        return;
    _EndDirectDrawing();
    if (fShowLevel > 0)
        return;
    if (fDirty.IsValid())
        _Paint();
    else if (fPresentPending)
        _Present();
}

void BWindow::Flush() const {
    if (fDisplay != nullptr)
        fDisplay->Flush();
}

void BWindow::Sync() const {
    Flush();
}

void BWindow::_Invalidate(BRect rect) {
    rect = rect & Bounds();
    if (!rect.IsValid())
        return;
    fDirty = fDirty | rect;
    // The window's own thread paints once its queue is empty; another thread
    // must wake it.
    if (_IsRunning() && !_IsLooperThread() && !fWakePending) {
        fWakePending = true;
        fPort->Wake();
    }
}

bool BWindow::_HasIdleWork() {
    return fShowLevel == 0 && (fDirty.IsValid() || fPresentPending);
}

void BWindow::_Idle() {
    fWakePending = false;
    UpdateIfNeeded();
}

void BWindow::_Paint() {
    BRect dirty = fDirty & Bounds();
    fDirty = BRect();
    if (!dirty.IsValid())
        return;
    cairo_t* cairo = cairo_create(fSurface.get());
    _PaintView(cairo, fTopView, dirty, Bounds());
    cairo_destroy(cairo);
    _Present();
}

void BWindow::_PaintView(cairo_t* cairo, BView* view, BRect dirty, BRect parentVisible) {
    if (view->fHideLevel > 0)
        return;
    BRect visible = view->_FrameInWindow() & parentVisible;
    BRect update = visible & dirty;
    if (!update.IsValid())
        return;
    BPoint origin = view->_OriginInWindow();
    BRect local = update.OffsetByCopy(-origin.x, -origin.y);

    cairo_save(cairo);
    ClipTo(cairo, update);
    cairo_translate(cairo, origin.x, origin.y);
    if (view->fViewColor != B_TRANSPARENT_COLOR) {
        rgb_color color = view->fViewColor;
        cairo_set_source_rgb(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0);
        cairo_rectangle(cairo, local.left, local.top, local.Width() + 1, local.Height() + 1);
        cairo_fill(cairo);
    }
    if ((view->fFlags & B_WILL_DRAW) != 0) {
        kit::CairoPainter painter(cairo);
        kit::Painter* previous = view->fPainter;
        view->fPainter = &painter;
        view->Draw(local);
        view->fPainter = previous;
    }
    cairo_restore(cairo);

    for (size_t i = 0; i < view->fChildren.size(); i++)
        _PaintView(cairo, view->fChildren[i], dirty, visible);
}

void BWindow::_Present() {
    cairo_surface_flush(fSurface.get());
    fPresentPending = false;
    if (fDisplay != nullptr && fDisplayId >= 0)
        fDisplay->Present(fDisplayId, fSurface.get());
}

kit::Painter* BWindow::_DirectPainter(BView* view) {
    if (fDirect && fDirect->view == view)
        return &fDirect->painter;
    _EndDirectDrawing();
    BRect visible = view->_VisibleInWindow();
    if (view->IsHidden() || !visible.IsValid())
        return nullptr;
    cairo_t* cairo = cairo_create(fSurface.get());
    ClipTo(cairo, visible);
    BPoint origin = view->_OriginInWindow();
    cairo_translate(cairo, origin.x, origin.y);
    fDirect = std::make_unique<DirectDrawing>(view, cairo);
    fPresentPending = true;
    if (_IsRunning() && !_IsLooperThread() && !fWakePending) {
        fWakePending = true;
        fPort->Wake();
    }
    return &fDirect->painter;
}

void BWindow::_EndDirectDrawing() {
    fDirect.reset();
}
