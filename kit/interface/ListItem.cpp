/*
 * Stores a list row's size, outline level and flags; the setters redraw nothing, so the list that
 * owns the row must invalidate it.
 */
#include <ListItem.h>

#include <View.h>

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fHeight(0), fWidth(0), fOutlineLevel(outlineLevel), fExpanded(expanded), fSelected(false) {}

BListItem::~BListItem() {}

float BListItem::Height() const {
    return fHeight;
}

float BListItem::Width() const {
    return fWidth;
}

void BListItem::SetHeight(float height) {
    fHeight = height;
}

void BListItem::SetWidth(float width) {
    fWidth = width;
}

bool BListItem::IsSelected() const {
    return fSelected;
}

void BListItem::Select() {
    fSelected = true;
}

void BListItem::Deselect() {
    fSelected = false;
}

uint32 BListItem::OutlineLevel() const {
    return fOutlineLevel;
}

bool BListItem::IsExpanded() const {
    return fExpanded;
}

void BListItem::SetExpanded(bool expanded) {
    fExpanded = expanded;
}

void BListItem::Update(BView* owner, const BFont*) {
    // Width() is right minus left, so one is added to count pixels: bounds from 0 to 99 give 100.
    // The height is left alone.
    if (owner != nullptr)
        fWidth = owner->Bounds().Width() + 1;
}
