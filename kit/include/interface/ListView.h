// A list view: rows (BListItem) one under another, one of which the user may
// select.
//
// - Ownership: the list owns its items. Items handed to AddItem() are made
//   with new and belong to the list from then on; the list deletes the items
//   it still holds when it is deleted. An item that AddItem() refuses stays
//   the caller's.
// - Selection: one row at most (B_MULTIPLE_SELECTION_LIST is accepted and
//   behaves the same). CurrentSelection(0) is the selected row's index, or
//   negative when none is. A change repaints only the rows concerned and calls
//   SelectionChanged().
// - Mouse: a click gives the list the focus and selects the row under it.
// - Keyboard, with the focus: Up, Down, Home, End, Page Up and Page Down move
//   the selection (from nothing, they start at the first row) and scroll it
//   into view. Other keys go to the parent.
// - Scrolling: ItemFrame() and IndexOf() are in the list's own coordinates,
//   which move with the scroll position. The list keeps its vertical scroll
//   bar's range, proportion and steps in step with its rows and size.
// - Focus: in a scroll view the list highlights the scroll view's border;
//   alone it draws a frame of the keyboard navigation colour inside its
//   bounds.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <ListItem.h>
#include <View.h>

#include <vector>

enum list_view_type {
    B_SINGLE_SELECTION_LIST,
    B_MULTIPLE_SELECTION_LIST,
};

class BListView : public BView {
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_FRAME_EVENTS);
    ~BListView() override;

    void AttachedToWindow() override;
    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MakeFocus(bool focus = true) override;
    void FrameResized(float newWidth, float newHeight) override;

    // Called after the selection changed.
    virtual void SelectionChanged();

    // At the end, or before the row at `index` (0 to CountItems()). False,
    // and the item stays the caller's, for a null item, an item already in
    // the list or an index out of range.
    bool AddItem(BListItem* item);
    bool AddItem(BListItem* item, int32 index);
    BListItem* ItemAt(int32 index) const;
    int32 CountItems() const;
    bool IsEmpty() const;
    // The item's index, or -1.
    int32 IndexOf(BListItem* item) const;
    // The index of the row under `point` (list coordinates), or -1.
    int32 IndexOf(BPoint point) const;

    // Selects the row at `index`; an index out of range changes nothing.
    // `extend` is for lists of several selections.
    void Select(int32 index, bool extend = false);
    // False when the row was not selected.
    bool Deselect(int32 index);
    void DeselectAll();
    bool IsItemSelected(int32 index) const;
    // The index of the `index`th selected row, or -1.
    int32 CurrentSelection(int32 index = 0) const;
    // Scrolls just enough to show the selected row.
    void ScrollToSelection();

    // The row's rectangle in the list's coordinates (invalid for an index out
    // of range): the list's width, the item's height.
    BRect ItemFrame(int32 index) const;
    void InvalidateItem(int32 index);

private:
    void _UpdateItem(BListItem* item);
    void _UpdateScrollBar();
    void _UpdateFocusMark();
    // Tells assistive technology, then the subclass.
    void _SelectionChanged();
    void _MoveSelectionTo(int32 index);
    int32 _RowsPerPage() const;
    float _DataHeight() const;

    list_view_type fType;
    std::vector<BListItem*> fItems;
    int32 fSelected;
    bool fFocusShown;
};

#endif
