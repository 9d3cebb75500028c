// A view: a rectangle of a window that draws itself and handles input.
//
// Geometry: Frame() is the view's rectangle in its parent's coordinates;
// Bounds() is the same size in the view's own coordinates, with its origin at
// the scroll position (ScrollTo() and ScrollBy() move the origin, and with it
// everything the view draws). All rectangles are inclusive: BRect(0, 0, 9, 9)
// is 10 x 10 pixels. A view scrolled by scroll bars (see ScrollBar.h) moves
// their values with its origin.
//
// Tree: a view belongs to its parent and is deleted with it. Parent() is null
// for a view added to the window itself. AddChild() to a view that is in a
// window attaches the child at once, on the calling thread:
// AttachedToWindow() for the child and then each of its children, then
// AllAttached() from the bottom up. RemoveChild() calls DetachedFromWindow().
//
// Threads: once the window is shown, a view is touched on the window's thread
// or with the window locked.
//
// Drawing: Invalidate() only marks a rectangle dirty; the window's thread
// later paints each dirty view (its view colour, then Draw() when the view has
// B_WILL_DRAW), then its children, each clipped to its frame. The drawing calls
// use the platform's pixel rules: FillRect(BRect(0, 0, 9, 9)) fills exactly
// 10 x 10 pixels and a one-pixel line at x = 5 covers exactly column 5. Shapes
// are not antialiased; text is. Alpha is ignored except in B_OP_ALPHA mode.
// Drawing outside Draw() (from MouseDown(), say) goes straight to the window
// and is shown once the current message is handled. All drawing goes through
// one painter, so that a picture can record it instead.
//
// Input: the window calls MouseDown(), MouseMoved() and MouseUp() of the view
// under the mouse (a view that got MouseDown() gets the moves and the release
// until the buttons are up), KeyDown() of the focus view, and hands the wheel
// (B_MOUSE_WHEEL_CHANGED) to the MessageReceived() of the view under the
// mouse; the base MessageReceived() scrolls a view that has scroll bars by
// the wheel, and passes the wheel on otherwise. BWindow::CurrentMessage() is
// the input message, its "where" in the view's coordinates. Unhandled
// messages go to the parent, then the window.
// Tab and Shift+Tab move the focus among B_NAVIGABLE views; a view shows its
// focus itself (IsFocus() in Draw()).
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include <vector>

class BBitmap;
class BMessage;
class BPicture;
class BScrollBar;
class BWindow;

namespace kit {
class InputRouter;
class Painter;
struct DrawState;
}  // namespace kit

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    virtual ~BView();

    // Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    // The default passes the key to the parent view.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    void MessageReceived(BMessage* message) override;

    // The tree.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* Parent() const;
    BWindow* Window() const;
    // This view or the first descendant (depth first) with that name.
    BView* FindView(const char* name) const;

    // Geometry.
    BRect Bounds() const;
    BRect Frame() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void MoveBy(float dx, float dy);
    // Children follow the new size by their resizing modes.
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y);
    void ScrollBy(float dx, float dy);
    // The scroll bar of that orientation whose target this view is, or null.
    BScrollBar* ScrollBar(orientation direction) const;
    uint32 ResizingMode() const;
    uint32 Flags() const;
    void SetFlags(uint32 flags);

    void ConvertToParent(BPoint* point) const;
    BPoint ConvertToParent(BPoint point) const;
    void ConvertToParent(BRect* rect) const;
    BRect ConvertToParent(BRect rect) const;
    void ConvertFromParent(BPoint* point) const;
    BPoint ConvertFromParent(BPoint point) const;
    void ConvertFromParent(BRect* rect) const;
    BRect ConvertFromParent(BRect rect) const;
    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Hide() and Show() nest; a hidden view and its children are neither drawn
    // nor get input.
    virtual void Hide();
    virtual void Show();
    bool IsHidden() const;

    bool IsFocus() const;

    // Drawing state.
    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ViewColor() const;
    void SetHighColor(rgb_color color);
    void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color HighColor() const;
    void SetLowColor(rgb_color color);
    void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color LowColor() const;
    void SetDrawingMode(drawing_mode mode);
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetFontHeight(font_height* height) const;

    // Drawing.
    void Invalidate();
    void Invalidate(BRect rect);
    void StrokeLine(BPoint start, BPoint end, pattern fill = B_SOLID_HIGH);
    // From the pen location; the pen moves to `end`.
    void StrokeLine(BPoint end, pattern fill = B_SOLID_HIGH);
    void StrokeRect(BRect rect, pattern fill = B_SOLID_HIGH);
    void FillRect(BRect rect, pattern fill = B_SOLID_HIGH);
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern fill = B_SOLID_HIGH);
    void FillEllipse(BRect rect, pattern fill = B_SOLID_HIGH);
    void FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill = B_SOLID_HIGH);
    // The baseline starts at `where`; the pen moves to the end of the text.
    void DrawString(const char* string, BPoint where);
    void DrawString(const char* string, int32 length, BPoint where);
    void DrawString(const char* string);
    // The source pixels scaled into the destination (both inclusive: a
    // destination of BRect(0, 0, 165, 60) covers 166 x 61 pixels). Without a
    // source, the whole bitmap; at a point, its own size there; without a
    // place, at the pen location.
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap);
    // Drawing from BeginPicture() to EndPicture() goes into the picture, not
    // to the screen; EndPicture() returns the picture. DrawPicture() replays
    // it with its origin at `where` (or at the pen location).
    void BeginPicture(BPicture* picture);
    BPicture* EndPicture();
    void DrawPicture(const BPicture* picture);
    void DrawPicture(const BPicture* picture, BPoint where);

    // Shows what was drawn outside Draw() now.
    void Flush() const;
    void Sync() const;

private:
    friend class BScrollBar;
    friend class BWindow;
    friend class kit::InputRouter;

    bool _IsTopView() const;
    void _Attach(BWindow* window, std::vector<BView*>* attached);
    void _Detach();
    BPoint _OriginInWindow() const;
    BRect _FrameInWindow() const;
    BRect _VisibleInWindow() const;
    void _InvalidateFrame();
    void _ParentResized(float dx, float dy);
    kit::Painter* _Painter();
    kit::DrawState _State(const pattern& fill) const;
    BView* _ViewAt(BPoint windowPoint);
    void _CollectNavigable(std::vector<BView*>* views);

    BRect fFrame;    // in the parent's coordinates
    BPoint fOrigin;  // the bounds' left-top: the scroll position
    uint32 fResizingMode;
    uint32 fFlags;
    BView* fParent;
    BWindow* fWindow;
    bool fAttached;
    int32 fHideLevel;
    std::vector<BView*> fChildren;

    rgb_color fViewColor;
    rgb_color fHighColor;
    rgb_color fLowColor;
    float fPenSize;
    drawing_mode fDrawingMode;
    BFont fFont;
    BPoint fPenLocation;
    kit::Painter* fPainter;  // while drawing in Draw() or recording a picture
    // The scroll bars that target this view.
    BScrollBar* fVerticalBar;
    BScrollBar* fHorizontalBar;
};

#endif
