// A row of a list view. Subclasses draw it (DrawItem()) and size it
// (Update()); the list keeps the selection state here.
//
// Ownership: an item handed to a BListView belongs to the list, which deletes
// it with itself.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Rect.h>

class BFont;
class BView;

class BListItem {
public:
    BListItem(uint32 outlineLevel = 0, bool expanded = true);
    virtual ~BListItem();

    BListItem(const BListItem&) = delete;
    BListItem& operator=(const BListItem&) = delete;

    // In pixels: the row is Height() pixels tall.
    float Height() const;
    float Width() const;
    void SetHeight(float height);
    void SetWidth(float width);

    bool IsSelected() const;
    void Select();
    void Deselect();

    // Draws the row into `frame` of `owner`. `complete`: paint the whole row,
    // background included, not only what differs from the owner's colour.
    virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
    // Called by the list when the item is added and when the list is attached
    // to a window: sizes the item for the owner's font. This one takes the
    // owner's width.
    virtual void Update(BView* owner, const BFont* font);

private:
    float fHeight;
    float fWidth;
    bool fSelected;
};

#endif
