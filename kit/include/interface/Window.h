// A window: a looper with its own thread, a tree of views and a surface that
// the display shows.
//
// - The frame given to the constructor is the content area in screen
//   coordinates; BRect(0, 0, 315, 160) makes a content area of 316 x 161.
// - AddChild() attaches the view at once on the calling thread (see View.h).
// - Show() puts the window on the display and starts its thread the first
//   time; Hide() and Show() nest after that.
// - The thread dispatches messages; once its queue is empty it paints the
//   dirty views into the window's Cairo surface (ARGB32, the content size) and
//   hands the surface to the display. Idle, it sleeps on its queue.
// - Display input becomes messages to the window (B_MOUSE_DOWN, B_MOUSE_UP,
//   B_MOUSE_MOVED, B_MOUSE_WHEEL_CHANGED, B_KEY_DOWN, B_KEY_UP,
//   B_WINDOW_ACTIVATED); the window's thread passes each to the view concerned
//   (see View.h). Tab and Shift+Tab move the focus among B_NAVIGABLE views in
//   tree order, wrapping, before the focus view sees the key. The display's
//   close box posts B_QUIT_REQUESTED to the window.
// - A B_QUIT_REQUESTED to the window calls QuitRequested(); true closes the
//   window: it leaves the display and the application, its views are deleted
//   and its thread ends. Quit() from another thread waits for all that.
// - The window registers with be_app, which quits it and joins its thread when
//   the application quits.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <InterfaceDefs.h>
#include <Looper.h>
#include <Rect.h>

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

class BView;

namespace kit {
class AccessibilityHooks;
class Display;
class DisplayEventPoster;
class InputRouter;
class Painter;
struct WindowRequest;
// Lets a window's surface go with the window.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const;
};
}  // namespace kit

class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    virtual ~BWindow();

    void Quit() override;
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;
    virtual void WindowActivated(bool active);
    virtual void FrameMoved(BPoint newPosition);

    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    void Activate(bool active = true);
    bool IsActive() const;

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* FindView(const char* name) const;
    // The deepest visible view under `point` (window coordinates).
    BView* FindView(BPoint point) const;
    BView* CurrentFocus() const;

    // The content area in screen coordinates, and in its own.
    BRect Frame() const;
    BRect Bounds() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void MoveBy(float dx, float dy);
    // Before the first Show() only: the display keeps a window's size.
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);

    const char* Title() const;
    void SetTitle(const char* title);
    window_type Type() const;
    window_look Look() const;
    uint32 Flags() const;
    uint32 Workspaces() const;
    bool IsModal() const;

    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Paints what is dirty, and shows what was drawn outside Draw(), now (on
    // the window's thread).
    void UpdateIfNeeded();
    void Flush() const;
    void Sync() const;

protected:
    bool _HasIdleWork() override;
    void _Idle() override;
    // Show() could not start the window's thread (`error`); the window is
    // deleted after this returns. By default it says so on standard error and
    // ends the program, which has then no way to be seen or closed.
    virtual void _ShowFailed(status_t error);

private:
    friend class BView;

    void _Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
               uint32 workspace);
    void _Invalidate(BRect rect);
    void _Paint();
    void _PaintView(cairo_t* cairo, BView* view, BRect dirty, BRect parentVisible);
    void _Present();
    kit::Painter* _DirectPainter(BView* view);
    void _EndDirectDrawing();
    void _ViewDetached(BView* view);
    // The display window that a modal window belongs to, or -1.
    int32 _ModalParentId() const;
    // Offers a key to assistive technology; true when it took the key.
    bool _OfferKey(kit::AccessibilityHooks* hooks, const BMessage& key);
    // The steps of the first Show().
    void _CountAsModal();
    void _OpenOnDisplay();
    kit::WindowRequest _DisplayRequest() const;
    bool _StartThread();
    // A later Show() that ends the last Hide().
    void _ShowAgain();
    // Draws the window at `scale` from its next frame on, as the display asks.
    void _Rescale(float scale);

    std::string fTitle;
    window_type fType = B_UNTYPED_WINDOW;
    window_look fLook = B_TITLED_WINDOW_LOOK;
    window_feel fFeel = B_NORMAL_WINDOW_FEEL;
    uint32 fFlags = 0;
    uint32 fWorkspaces = 0;
    BRect fFrame;          // the content area on the screen
    int32 fShowLevel = 1;  // hidden until shown once more than hidden
    bool fStarted = false;
    bool fModalShown = false;  // counted as the application's modal window on screen

    BView* fTopView = nullptr;
    // The focus, the mouse and activation.
    std::unique_ptr<kit::InputRouter> fRouter;

    std::unique_ptr<cairo_surface_t, kit::SurfaceRelease> fSurface;
    BRect fDirty;  // window coordinates
    bool fPresentPending = false;
    bool fWakePending = false;
    struct DirectDrawing;
    std::unique_ptr<DirectDrawing> fDirect;

    kit::Display* fDisplay = nullptr;
    int32 fDisplayId = -1;
    float fScale = 1;  // device pixels per pixel of the window, once shown
    std::unique_ptr<kit::DisplayEventPoster> fEventPoster;
};

#endif
