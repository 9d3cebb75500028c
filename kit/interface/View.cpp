/*
 * Implements the view: a node in a tree of rectangles that handles input, keeps a drawing state
 * and draws through a painter. Each view stores its frame in its parent's coordinates and a scroll
 * origin of its own, and positions in the window are worked out by walking up the parents. The
 * window keeps the surface and the dirty region; views report stale areas to it, and it calls
 * Draw() back with a painter set in fPainter. Drawing outside Draw() borrows a direct painter from
 * the window, which must be dropped whenever a view moves, resizes or scrolls.
 */
#include <View.h>

#include <AppDefs.h>
#include <Bitmap.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

#include "graphics/Painter.h"
#include "graphics/PictureRecorder.h"
#include "interface/InputRouter.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// A new view belongs to no parent and no window, so until it is attached its drawing goes nowhere
// unless a picture is being recorded. A hide level of 0 means shown.
BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name),
      fFrame(frame),
      fOrigin(0, 0),
      fResizingMode(resizingMode),
      fFlags(flags),
      fParent(nullptr),
      fWindow(nullptr),
      fAttached(false),
      fHideLevel(0),
      fViewColor{255, 255, 255, 255},
      fHighColor{0, 0, 0, 255},
      fLowColor{255, 255, 255, 255},
      fPenSize(1),
      fDrawingMode(B_OP_COPY),
      fFont(be_plain_font),
      fPenLocation(0, 0),
      fPainter(nullptr),
      fVerticalBar(nullptr),
      fHorizontalBar(nullptr) {}

// Leaving the parent first detaches the whole subtree, so the children deleted afterwards no
// longer touch the window. Virtual hooks called on this view from here reach the versions in
// BView, since the derived part is already destroyed; a subclass that needs its own detach hooks
// must be removed from its parent before it is deleted.
BView::~BView() {
    if (fVerticalBar != nullptr)
        fVerticalBar->SetTarget(nullptr);
    if (fHorizontalBar != nullptr)
        fHorizontalBar->SetTarget(nullptr);
    // A recording that was never ended.
    while (auto* recorder = dynamic_cast<kit::PictureRecorder*>(fPainter)) {
        fPainter = recorder->Previous();
        delete recorder;
    }
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    // RemoveChild() shortens the list on every pass, which ends the loop; it does not delete, so
    // the child is freed here.
    while (!fChildren.empty()) {
        BView* child = fChildren.back();
        RemoveChild(child);
        delete child;
    }
}

// #pragma mark - Hooks

void BView::AttachedToWindow() {}

void BView::AllAttached() {}

void BView::DetachedFromWindow() {}

void BView::AllDetached() {}

void BView::Draw(BRect) {}

void BView::MouseDown(BPoint) {}

void BView::MouseUp(BPoint) {}

void BView::MouseMoved(BPoint, uint32, const BMessage*) {}

// Keys that a view does not handle climb to the parent, up to the top view, whose parent is null.
// An override that does not call this version ends the climb.
void BView::KeyDown(const char* bytes, int32 numBytes) {
    if (fParent != nullptr)
        fParent->KeyDown(bytes, numBytes);
}

void BView::KeyUp(const char* bytes, int32 numBytes) {
    if (fParent != nullptr)
        fParent->KeyUp(bytes, numBytes);
}

// Giving up the focus has an effect only if this view holds it, so MakeFocus(false) cannot take it
// away from another view.
void BView::MakeFocus(bool focus) {
    if (fWindow == nullptr)
        return;
    if (focus)
        fWindow->fRouter->SetFocus(this);
    else if (fWindow->CurrentFocus() == this)
        fWindow->fRouter->SetFocus(nullptr);
}

void BView::FrameMoved(BPoint) {}

void BView::FrameResized(float, float) {}

void BView::WindowActivated(bool) {}

void BView::MessageReceived(BMessage* message) {
    if (message->what == B_MOUSE_WHEEL_CHANGED) {
        // Both bars are offered the message, even after the vertical one has taken it. It goes on
        // to the base handler only if neither scrolled.
        bool scrolled = fVerticalBar != nullptr && fVerticalBar->_Wheel(message);
        if (fHorizontalBar != nullptr && fHorizontalBar->_Wheel(message))
            scrolled = true;
        if (scrolled)
            return;
    }
    BHandler::MessageReceived(message);
}

// #pragma mark - The tree

void BView::AddChild(BView* child, BView* before) {
    assert(child != nullptr && child != this && child->fParent == nullptr);
    if (child == nullptr || child == this || child->fParent != nullptr)
        return;
    // A `before` that is not among the children is not found, so the new child goes to the end, as
    // it does for null.
    auto position = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(before != nullptr ? position : fChildren.end(), child);
    child->fParent = this;
    // Children of the top view pass unhandled messages straight to the window; deeper ones pass
    // them to their parent view.
    child->SetNextHandler(_IsTopView() ? static_cast<BHandler*>(fWindow) : this);
    if (fWindow != nullptr) {
        // _Attach() lists parents before their children, and the list is then walked backwards.
        // For a view A with children B and C, AttachedToWindow() runs for A, B, C and
        // AllAttached() for C, B, A, so a view's AllAttached() finds its children done.
        std::vector<BView*> attached;
        child->_Attach(fWindow, &attached);
        for (auto it = attached.rbegin(); it != attached.rend(); ++it)
            (*it)->AllAttached();
        child->_InvalidateFrame();
    }
}

// fWindow and fAttached are set before the hook runs, so a child added inside AttachedToWindow()
// is attached at once by AddChild(). The loop below then meets that child again, and the test at
// the top turns it away, so no hook runs twice.
void BView::_Attach(BWindow* window, std::vector<BView*>* attached) {
    if (fAttached)
        return;
    fWindow = window;
    fAttached = true;
    window->AddHandler(this);
    attached->push_back(this);
    AttachedToWindow();
    // By index: AttachedToWindow() may add children, which attach themselves.
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->_Attach(window, attached);
}

// DetachedFromWindow() runs from the parent down and AllDetached() from the children up; both
// still see the window, which is cleared only at the end.
void BView::_Detach() {
    if (!fAttached)
        return;
    DetachedFromWindow();
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->_Detach();
    AllDetached();
    // The next handler is saved and put back around RemoveHandler(), so that views deeper in a
    // removed subtree stay linked to their parents. RemoveChild() clears the link of the subtree's
    // root alone.
    BHandler* next = NextHandler();
    fWindow->_ViewDetached(this);
    fWindow->RemoveHandler(this);
    SetNextHandler(next);
    fWindow = nullptr;
    fAttached = false;
}

// Ownership passes to the caller. The frame is invalidated first, because finding it takes both
// the window and the parent link, which the following steps cut.
bool BView::RemoveChild(BView* child) {
    if (child == nullptr || child->fParent != this)
        return false;
    if (child->fAttached) {
        child->_InvalidateFrame();
        child->_Detach();
    }
    fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
    child->fParent = nullptr;
    child->SetNextHandler(nullptr);
    return true;
}

bool BView::RemoveSelf() {
    return fParent != nullptr && fParent->RemoveChild(this);
}

int32 BView::CountChildren() const {
    return (int32)fChildren.size();
}

BView* BView::ChildAt(int32 index) const {
    if (index < 0 || index >= (int32)fChildren.size())
        return nullptr;
    return fChildren[index];
}

// The window's top view is kept out of sight: a view added directly to the window reports no
// parent, though fParent is set. Code here that needs the real chain uses fParent.
BView* BView::Parent() const {
    return fParent != nullptr && fParent->_IsTopView() ? nullptr : fParent;
}

BWindow* BView::Window() const {
    return fWindow;
}

// Searches depth first, starting with this view itself, and returns the first match in child
// order.
BView* BView::FindView(const char* name) const {
    if (name == nullptr)
        return nullptr;
    if (Name() != nullptr && strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

bool BView::_IsTopView() const {
    return fWindow != nullptr && fWindow->fTopView == this;
}

// #pragma mark - Geometry

BRect BView::Bounds() const {
    return BRect(fOrigin.x, fOrigin.y, fOrigin.x + fFrame.Width(), fOrigin.y + fFrame.Height());
}

BRect BView::Frame() const {
    return fFrame;
}

void BView::MoveTo(BPoint where) {
    if (where == fFrame.LeftTop())
        return;
    // A direct painter is translated and clipped for the view's old place, so it must end before
    // the geometry changes. The frame is invalidated both before and after the move, to repaint
    // what was uncovered as well as the new place.
    if (fWindow != nullptr)
        fWindow->_EndDirectDrawing();
    _InvalidateFrame();
    fFrame.OffsetTo(where);
    _InvalidateFrame();
    if ((fFlags & B_FRAME_EVENTS) != 0)
        FrameMoved(where);
}

void BView::MoveTo(float x, float y) {
    MoveTo(BPoint(x, y));
}

void BView::MoveBy(float dx, float dy) {
    MoveTo(fFrame.left + dx, fFrame.top + dy);
}

// Children receive the change in size rather than the new size, and they are adjusted before this
// view's own FrameResized() hook runs, so the hook sees them already laid out.
void BView::ResizeTo(float width, float height) {
    float dx = width - fFrame.Width();
    float dy = height - fFrame.Height();
    if (dx == 0 && dy == 0)
        return;
    if (fWindow != nullptr)
        fWindow->_EndDirectDrawing();
    _InvalidateFrame();
    fFrame.right = fFrame.left + width;
    fFrame.bottom = fFrame.top + height;
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->_ParentResized(dx, dy);
    _InvalidateFrame();
    if ((fFlags & B_FRAME_EVENTS) != 0)
        FrameResized(width, height);
}

void BView::ResizeBy(float dx, float dy) {
    ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// The resizing mode packs one rule per edge in four bits: right lowest, then bottom, left and top.
// The view moves by the shift of its left and top edges, then resizes by what the opposite edges
// shift beyond that. With dx = 40, both sides following the right edge give a move of 40 and no
// resize; a fixed left with a following right gives no move and a growth of 40; both centred give
// a move of 20.
void BView::_ParentResized(float dx, float dy) {
    // How far an edge that follows `rule` moves when the parent grows by delta.
    auto shift = [](uint32 rule, float delta) -> float {
        switch (rule) {
            case _VIEW_RIGHT_:
            case _VIEW_BOTTOM_:
                return delta;
            case _VIEW_CENTER_:
                return delta / 2;
            default:
                return 0;
        }
    };
    float left = shift((fResizingMode >> 8) & 0xf, dx);
    float top = shift((fResizingMode >> 12) & 0xf, dy);
    float right = shift(fResizingMode & 0xf, dx);
    float bottom = shift((fResizingMode >> 4) & 0xf, dy);
    if (left != 0 || top != 0)
        MoveBy(left, top);
    if (right != left || bottom != top)
        ResizeBy(right - left, bottom - top);
}

// The origin is stored before the bars are told, so a bar that calls back with the same position
// stops at the first test instead of going round again.
void BView::ScrollTo(BPoint where) {
    if (where == fOrigin)
        return;
    if (fWindow != nullptr)
        fWindow->_EndDirectDrawing();
    fOrigin = where;
    Invalidate();
    // The bars follow; one that cannot go that far scrolls the view back
    // within its range.
    if (fVerticalBar != nullptr)
        fVerticalBar->SetValue(where.y);
    if (fHorizontalBar != nullptr)
        fHorizontalBar->SetValue(where.x);
}

void BView::ScrollTo(float x, float y) {
    ScrollTo(BPoint(x, y));
}

void BView::ScrollBy(float dx, float dy) {
    ScrollTo(BPoint(fOrigin.x + dx, fOrigin.y + dy));
}

BScrollBar* BView::ScrollBar(orientation direction) const {
    return direction == B_VERTICAL ? fVerticalBar : fHorizontalBar;
}

uint32 BView::ResizingMode() const {
    return fResizingMode;
}

uint32 BView::Flags() const {
    return fFlags;
}

// The whole view is repainted because the flags decide, among other things, whether the window
// calls Draw() at all.
void BView::SetFlags(uint32 flags) {
    if (flags == fFlags)
        return;
    fFlags = flags;
    Invalidate();
}

// Adds the frame's corner and takes off the scroll origin: with a frame left of 10 and an origin x
// of 30, x = 35 becomes 15. ConvertFromParent() is the exact reverse.
void BView::ConvertToParent(BPoint* point) const {
    point->x += fFrame.left - fOrigin.x;
    point->y += fFrame.top - fOrigin.y;
}

BPoint BView::ConvertToParent(BPoint point) const {
    ConvertToParent(&point);
    return point;
}

void BView::ConvertToParent(BRect* rect) const {
    rect->OffsetBy(fFrame.left - fOrigin.x, fFrame.top - fOrigin.y);
}

BRect BView::ConvertToParent(BRect rect) const {
    ConvertToParent(&rect);
    return rect;
}

void BView::ConvertFromParent(BPoint* point) const {
    point->x -= fFrame.left - fOrigin.x;
    point->y -= fFrame.top - fOrigin.y;
}

BPoint BView::ConvertFromParent(BPoint point) const {
    ConvertFromParent(&point);
    return point;
}

void BView::ConvertFromParent(BRect* rect) const {
    rect->OffsetBy(fOrigin.x - fFrame.left, fOrigin.y - fFrame.top);
}

BRect BView::ConvertFromParent(BRect rect) const {
    ConvertFromParent(&rect);
    return rect;
}

// Tells where the view's own point (0, 0) falls in the window. In a scrolled view that point may
// lie outside the frame, so this is not the frame's corner; _FrameInWindow() gives that.
BPoint BView::_OriginInWindow() const {
    BPoint origin = fFrame.LeftTop() - fOrigin;
    for (const BView* view = fParent; view != nullptr; view = view->fParent)
        origin += view->fFrame.LeftTop() - view->fOrigin;
    return origin;
}

// The frame is in the parent's coordinates, so the parent's origin is applied and this view's own
// scrolling does not count.
BRect BView::_FrameInWindow() const {
    if (fParent == nullptr)
        return fFrame;
    BPoint offset = fParent->_OriginInWindow();
    return fFrame.OffsetByCopy(offset.x, offset.y);
}

// Cuts the frame by every ancestor's frame. The result is invalid when nothing remains, which
// callers must test; hide levels and overlapping siblings are not considered.
BRect BView::_VisibleInWindow() const {
    BRect visible = _FrameInWindow();
    for (const BView* view = fParent; view != nullptr; view = view->fParent)
        visible = visible & view->_FrameInWindow();
    return visible;
}

void BView::ConvertToScreen(BPoint* point) const {
    *point += _OriginInWindow();
    if (fWindow != nullptr)
        fWindow->ConvertToScreen(point);
}

BPoint BView::ConvertToScreen(BPoint point) const {
    ConvertToScreen(&point);
    return point;
}

// The coordinate systems differ by an offset alone, so converting the origin is enough to shift a
// whole rectangle.
void BView::ConvertToScreen(BRect* rect) const {
    BPoint offset = ConvertToScreen(B_ORIGIN);
    rect->OffsetBy(offset);
}

BRect BView::ConvertToScreen(BRect rect) const {
    ConvertToScreen(&rect);
    return rect;
}

void BView::ConvertFromScreen(BPoint* point) const {
    *point -= ConvertToScreen(B_ORIGIN);
}

BPoint BView::ConvertFromScreen(BPoint point) const {
    ConvertFromScreen(&point);
    return point;
}

void BView::ConvertFromScreen(BRect* rect) const {
    BPoint offset = ConvertToScreen(B_ORIGIN);
    rect->OffsetBy(-offset.x, -offset.y);
}

BRect BView::ConvertFromScreen(BRect rect) const {
    ConvertFromScreen(&rect);
    return rect;
}

// Calls are counted: after two Hide() calls it takes two Show() calls to bring the view back, and
// an extra Show() is ignored. Just the steps between 0 and 1 change the screen, so just those
// invalidate.
void BView::Hide() {
    if (fHideLevel++ == 0)
        _InvalidateFrame();
}

void BView::Show() {
    if (fHideLevel > 0 && --fHideLevel == 0)
        _InvalidateFrame();
}

bool BView::IsHidden() const {
    for (const BView* view = this; view != nullptr; view = view->fParent) {
        if (view->fHideLevel > 0)
            return true;
    }
    return false;
}

bool BView::IsFocus() const {
    return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

// Children are tried last to first, because the window paints them in list order and a later one
// lies on top. A point outside this view's frame ends the search, so a child is not hit where its
// parent clips it.
BView* BView::_ViewAt(BPoint windowPoint) {
    if (fHideLevel > 0 || !_FrameInWindow().Contains(windowPoint))
        return nullptr;
    for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
        if (BView* view = (*it)->_ViewAt(windowPoint))
            return view;
    }
    return this;
}

// Collects in tree order, parents before children. Stopping at a hidden view leaves out its whole
// subtree, so descendants need no check of their ancestors.
void BView::_CollectNavigable(std::vector<BView*>* views) {
    if (fHideLevel > 0)
        return;
    if ((fFlags & (B_NAVIGABLE | B_NAVIGABLE_JUMP)) != 0)
        views->push_back(this);
    for (BView* child : fChildren)
        child->_CollectNavigable(views);
}

// #pragma mark - Drawing state

void BView::SetViewColor(rgb_color color) {
    if (color == fViewColor)
        return;
    fViewColor = color;
    Invalidate();
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) {
    SetViewColor(rgb_color{red, green, blue, alpha});
}

rgb_color BView::ViewColor() const {
    return fViewColor;
}

// Unlike the view colour, which the window fills in before Draw(), this affects later drawing
// calls alone, so nothing is invalidated.
void BView::SetHighColor(rgb_color color) {
    fHighColor = color;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) {
    fHighColor = rgb_color{red, green, blue, alpha};
}

rgb_color BView::HighColor() const {
    return fHighColor;
}

void BView::SetLowColor(rgb_color color) {
    fLowColor = color;
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha) {
    fLowColor = rgb_color{red, green, blue, alpha};
}

rgb_color BView::LowColor() const {
    return fLowColor;
}

void BView::SetDrawingMode(drawing_mode mode) {
    fDrawingMode = mode;
}

void BView::SetFont(const BFont* font, uint32 mask) {
    if (font == nullptr)
        return;
    if ((mask & B_FONT_FAMILY_AND_STYLE) != 0)
        fFont.SetFamily(font->Family());
    if ((mask & B_FONT_SIZE) != 0)
        fFont.SetSize(font->Size());
    if ((mask & B_FONT_FACE) != 0)
        fFont.SetFace(font->Face());
}

void BView::GetFont(BFont* font) const {
    if (font != nullptr)
        *font = fFont;
}

void BView::SetFontSize(float size) {
    fFont.SetSize(size);
}

float BView::StringWidth(const char* string) const {
    return fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const {
    return fFont.StringWidth(string, length);
}

void BView::GetFontHeight(font_height* height) const {
    fFont.GetHeight(height);
}

// #pragma mark - Drawing

void BView::Invalidate() {
    Invalidate(Bounds());
}

// Takes a rectangle in the view's own coordinates, cuts it to the bounds and hands it to the
// window in window coordinates. Without a window there is nothing to mark; attaching invalidates
// the frame anyway.
void BView::Invalidate(BRect rect) {
    if (fWindow == nullptr)
        return;
    rect = rect & Bounds();
    if (!rect.IsValid())
        return;
    BPoint origin = _OriginInWindow();
    fWindow->_Invalidate(rect.OffsetByCopy(origin.x, origin.y));
}

// Marks the area the view takes up in its parent, whether or not it is hidden, since Hide() calls
// this after raising the level. The top view is left out.
void BView::_InvalidateFrame() {
    if (fWindow != nullptr && !_IsTopView())
        fWindow->_Invalidate(_FrameInWindow());
}

// A painter already in place wins: the one the window sets for Draw(), or a picture recorder.
// Otherwise the window supplies a direct painter, or null if the view is hidden or has no visible
// part, so every caller has to test the result.
kit::Painter* BView::_Painter() {
    if (fPainter != nullptr)
        return fPainter;
    if (fWindow != nullptr)
        return fWindow->_DirectPainter(this);
    return nullptr;
}

kit::DrawState BView::_State(const pattern& fill) const {
    return kit::DrawState{fHighColor, fLowColor, fill, fPenSize, fDrawingMode};
}

// The pen moves to the end even when there is no painter, so a chain of lines keeps its positions
// while the view is not visible.
void BView::StrokeLine(BPoint start, BPoint end, pattern fill) {
    fPenLocation = end;
    if (kit::Painter* painter = _Painter())
        painter->StrokeLine(start, end, _State(fill));
}

void BView::StrokeLine(BPoint end, pattern fill) {
    StrokeLine(fPenLocation, end, fill);
}

void BView::StrokeRect(BRect rect, pattern fill) {
    if (kit::Painter* painter = _Painter())
        painter->StrokeRect(rect, _State(fill));
}

void BView::FillRect(BRect rect, pattern fill) {
    if (kit::Painter* painter = _Painter())
        painter->FillRect(rect, _State(fill));
}

void BView::StrokeRoundRect(BRect rect, float xRadius, float yRadius, pattern fill) {
    if (kit::Painter* painter = _Painter())
        painter->StrokeRoundRect(rect, xRadius, yRadius, _State(fill));
}

void BView::FillEllipse(BRect rect, pattern fill) {
    if (kit::Painter* painter = _Painter())
        painter->FillEllipse(rect, _State(fill));
}

void BView::FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern fill) {
    if (kit::Painter* painter = _Painter())
        painter->FillTriangle(p1, p2, p3, _State(fill));
}

void BView::DrawString(const char* string, BPoint where) {
    if (string != nullptr)
        DrawString(string, (int32)strlen(string), where);
}

void BView::DrawString(const char* string, int32 length, BPoint where) {
    if (string == nullptr || length <= 0)
        return;
    // The length is cut at the terminating null before drawing and measuring: a length of 10 with
    // "abc" becomes 3. The pen then advances by the width of the text actually used.
    length = (int32)strnlen(string, length);
    if (kit::Painter* painter = _Painter())
        painter->DrawString(string, length, where, fFont, _State(B_SOLID_HIGH));
    fPenLocation = BPoint(where.x + StringWidth(string, length), where.y);
}

void BView::DrawString(const char* string) {
    DrawString(string, fPenLocation);
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination) {
    if (bitmap == nullptr)
        return;
    if (kit::Painter* painter = _Painter())
        painter->DrawBitmap(bitmap, source, destination, _State(B_SOLID_HIGH));
}

void BView::DrawBitmap(const BBitmap* bitmap, BRect destination) {
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), destination);
}

void BView::DrawBitmap(const BBitmap* bitmap, BPoint where) {
    if (bitmap != nullptr)
        DrawBitmap(bitmap, bitmap->Bounds(), bitmap->Bounds().OffsetToCopy(where));
}

void BView::DrawBitmap(const BBitmap* bitmap) {
    DrawBitmap(bitmap, fPenLocation);
}

// Recorders form a stack: each one remembers the painter it replaces and EndPicture() puts that
// back, so recordings can nest. One begun inside Draw() must end before Draw() returns, because
// the window then resets fPainter itself.
void BView::BeginPicture(BPicture* picture) {
    assert(picture != nullptr);
    if (picture != nullptr)
        fPainter = new kit::PictureRecorder(picture, fPainter);
}

BPicture* BView::EndPicture() {
    auto* recorder = dynamic_cast<kit::PictureRecorder*>(fPainter);
    assert(recorder != nullptr);
    if (recorder == nullptr)
        return nullptr;
    BPicture* picture = recorder->Picture();
    fPainter = recorder->Previous();
    delete recorder;
    return picture;
}

void BView::DrawPicture(const BPicture* picture) {
    DrawPicture(picture, fPenLocation);
}

void BView::DrawPicture(const BPicture* picture, BPoint where) {
    if (picture == nullptr)
        return;
    if (kit::Painter* painter = _Painter())
        painter->DrawPicture(picture, where);
}

void BView::Flush() const {
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::Sync() const {
    if (fWindow != nullptr)
        fWindow->Sync();
}
