/*
 * Shows items as rows stacked down from y = 0, with at most one selected, and owns them until its
 * destructor deletes them. Row positions are not stored: drawing, hit testing and scrolling add up
 * the item heights each time. The selection is kept both as fSelected and as a flag in the item,
 * so Select and DeselectAll change the two together, repaint the rows concerned and then report
 * the change. Clicks and keys both end in Select, the keys by way of _MoveSelectionTo, which also
 * scrolls.
 */
#include <ListView.h>

#include "interface/AccessibilityHooks.h"

#include <Font.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include <algorithm>
#include <cmath>

BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), fType(type), fSelected(-1), fFocusShown(false) {
    SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
    SetLowColor(ViewColor());
    SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
}

BListView::~BListView() {
    for (BListItem* item : fItems)
        delete item;
}

// #pragma mark - Hooks

void BListView::AttachedToWindow() {
    // The font may have changed since the items were added.
    for (BListItem* item : fItems)
        _UpdateItem(item);
    _UpdateScrollBar();
}

void BListView::Draw(BRect updateRect) {
    for (int32 i = 0; i < CountItems(); i++) {
        BRect frame = ItemFrame(i);
        // Rows run downward, so none after this one can touch the update area.
        if (frame.top > updateRect.bottom)
            break;
        if (frame.Intersects(updateRect))
            fItems[i]->DrawItem(this, frame, true);
    }
    if (fFocusShown) {
        // The high colour is put back so that the rows do not inherit the focus colour at the next
        // drawing.
        rgb_color high = HighColor();
        SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
        StrokeRect(Bounds());
        SetHighColor(high);
    }
}

void BListView::MouseDown(BPoint where) {
    if (!IsFocus())
        MakeFocus(true);
    int32 index = IndexOf(where);
    if (index >= 0)
        Select(index);
}

void BListView::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    int32 last = CountItems() - 1;
    // This is -1 with nothing selected, so Down leads to row 0, and Up to -2, which
    // _MoveSelectionTo clamps to 0.
    int32 current = CurrentSelection(0);
    switch (bytes[0]) {
        case B_UP_ARROW:
            _MoveSelectionTo(current - 1);
            break;
        case B_DOWN_ARROW:
            _MoveSelectionTo(current + 1);
            break;
        case B_HOME:
            _MoveSelectionTo(0);
            break;
        case B_END:
            _MoveSelectionTo(last);
            break;
        case B_PAGE_UP:
            _MoveSelectionTo(current - _RowsPerPage());
            break;
        case B_PAGE_DOWN:
            // From nothing, as if from just above the first row.
            _MoveSelectionTo(current + _RowsPerPage());
            break;
        default:
            BView::KeyDown(bytes, numBytes);
            break;
    }
}

void BListView::MakeFocus(bool focus) {
    BView::MakeFocus(focus);
    // Must follow the base call, because it reads IsFocus().
    _UpdateFocusMark();
}

void BListView::FrameResized(float, float) {
    _UpdateScrollBar();
}

void BListView::SelectionChanged() {}

// #pragma mark - Items

bool BListView::AddItem(BListItem* item) {
    return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 index) {
    // An item may be in the list only once, since the destructor deletes each entry. On false the
    // list has not taken the item, which stays the caller's.
    if (item == nullptr || index < 0 || index > CountItems() || IndexOf(item) >= 0)
        return false;
    fItems.insert(fItems.begin() + index, item);
    _UpdateItem(item);
    // Inserting at or above the selected row pushes it down: with row 2 selected, an insertion at
    // 2 makes it row 3. The same item stays selected, so no change is reported.
    if (fSelected >= index)
        fSelected++;
    _UpdateScrollBar();
    // The new row and all below it move.
    BRect frame = ItemFrame(index);
    Invalidate(BRect(frame.left, frame.top, frame.right, std::max(frame.bottom, Bounds().bottom)));
    return true;
}

BListItem* BListView::ItemAt(int32 index) const {
    if (index < 0 || index >= CountItems())
        return nullptr;
    return fItems[index];
}

int32 BListView::CountItems() const {
    return (int32)fItems.size();
}

bool BListView::IsEmpty() const {
    return fItems.empty();
}

int32 BListView::IndexOf(BListItem* item) const {
    auto it = std::find(fItems.begin(), fItems.end(), item);
    return it != fItems.end() ? (int32)(it - fItems.begin()) : -1;
}

int32 BListView::IndexOf(BPoint point) const {
    float top = 0;
    for (int32 i = 0; i < CountItems(); i++) {
        float bottom = top + fItems[i]->Height();
        // The lower edge belongs to the next row: with rows 20 high, y = 20 is in row 1. Only y
        // counts, and a point below the last row gives -1.
        if (point.y >= top && point.y < bottom)
            return i;
        top = bottom;
    }
    return -1;
}

// #pragma mark - Selection

void BListView::Select(int32 index, bool) {
    // Selecting the selected row again neither repaints nor reports anything.
    if (index < 0 || index >= CountItems() || index == fSelected)
        return;
    int32 previous = fSelected;
    if (previous >= 0)
        fItems[previous]->Deselect();
    fSelected = index;
    fItems[index]->Select();
    InvalidateItem(previous);
    InvalidateItem(index);
    _SelectionChanged();
}

bool BListView::Deselect(int32 index) {
    if (index < 0 || index != fSelected)
        return false;
    DeselectAll();
    return true;
}

void BListView::DeselectAll() {
    if (fSelected < 0)
        return;
    int32 previous = fSelected;
    fItems[previous]->Deselect();
    fSelected = -1;
    InvalidateItem(previous);
    _SelectionChanged();
}

void BListView::_SelectionChanged() {
    if (kit::AccessibilityHooks* hooks = kit::GetAccessibilityHooks())
        hooks->SelectionChanged(this);
    SelectionChanged();
}

bool BListView::IsItemSelected(int32 index) const {
    return index >= 0 && index == fSelected;
}

int32 BListView::CurrentSelection(int32 index) const {
    // `index` counts among the selected rows, of which there is at most one, so only 0 can find a
    // row.
    return index == 0 ? fSelected : -1;
}

void BListView::ScrollToSelection() {
    if (fSelected < 0)
        return;
    BRect frame = ItemFrame(fSelected);
    BRect bounds = Bounds();
    // A row above the view is aligned with its top, one below with its bottom: with 100 to 199 in
    // view, a row from 210 to 229 scrolls to 229 - 99 = 130. The minimum keeps the top of a row
    // taller than the view in sight.
    if (frame.top < bounds.top)
        ScrollTo(bounds.left, frame.top);
    else if (frame.bottom > bounds.bottom)
        ScrollTo(bounds.left, std::min(frame.top, frame.bottom - bounds.Height()));
}

void BListView::_MoveSelectionTo(int32 index) {
    if (IsEmpty())
        return;
    Select(std::clamp(index, (int32)0, CountItems() - 1));
    // Runs even if the selection stayed the same, so Up on the first row brings it back into view.
    ScrollToSelection();
}

int32 BListView::_RowsPerPage() const {
    float rowHeight = IsEmpty() ? 0 : fItems[std::max(fSelected, (int32)0)]->Height();
    if (rowHeight <= 0)
        return 1;
    // A rectangle's height is one less than its pixel rows, hence the + 1: a view 100 pixels high
    // with rows of 30 moves 3 rows. At least 1 is returned, so the page keys still move in a very
    // low view.
    return std::max((int32)1, (int32)std::floor((Bounds().Height() + 1) / rowHeight));
}

// #pragma mark - Geometry

BRect BListView::ItemFrame(int32 index) const {
    if (index < 0 || index >= CountItems())
        return BRect();
    float top = 0;
    for (int32 i = 0; i < index; i++)
        top += fItems[i]->Height();
    BRect bounds = Bounds();
    // Rectangles include their last pixel, hence the - 1: with rows 20 high, row 1 covers 20 to 39
    // and does not overlap row 2.
    return BRect(bounds.left, top, bounds.right, top + fItems[index]->Height() - 1);
}

void BListView::InvalidateItem(int32 index) {
    BRect frame = ItemFrame(index);
    // An index out of range, such as the -1 of no previous selection, gives an invalid frame and
    // repaints nothing.
    if (frame.IsValid())
        Invalidate(frame);
}

float BListView::_DataHeight() const {
    float height = 0;
    for (BListItem* item : fItems)
        height += item->Height();
    return height;
}

void BListView::_UpdateItem(BListItem* item) {
    BFont font;
    GetFont(&font);
    item->Update(this, &font);
}

void BListView::_UpdateScrollBar() {
    BScrollBar* bar = ScrollBar(B_VERTICAL);
    if (bar == nullptr)
        return;
    float visible = Bounds().Height() + 1;
    float data = _DataHeight();
    float row = IsEmpty() ? visible : fItems[0]->Height();
    bar->SetSteps(row, visible);
    // With 100 pixels visible of 400, the proportion is 0.25 and the range 0 to 300. An empty list
    // gives 1 and an empty range.
    bar->SetProportion(data > 0 ? std::min(1.0f, visible / data) : 1);
    bar->SetRange(0, std::max(0.0f, data - visible));
}

void BListView::_UpdateFocusMark() {
    bool shown = IsFocus();
    // In a scroll view the border shows it; alone, the list draws it.
    auto* scrollView = dynamic_cast<BScrollView*>(Parent());
    // The border is also told when the focus goes, to drop its highlight. Unless it answers B_OK,
    // the list draws the mark itself.
    if (scrollView != nullptr && scrollView->Target() == this &&
        scrollView->SetBorderHighlighted(shown) == B_OK)
        shown = false;
    if (shown == fFocusShown)
        return;
    fFocusShown = shown;
    Invalidate();
}
