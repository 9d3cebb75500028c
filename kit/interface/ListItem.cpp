#include <ListItem.h>

#include <View.h>

// The kit's lists are flat: an item's outline level and whether it is
// expanded are taken, as the platform's constructor takes them, and unused.
BListItem::BListItem(uint32, bool) : fHeight(0), fWidth(0), fSelected(false) {}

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

void BListItem::Update(BView* owner, const BFont*) {
    // Width() is right minus left, so one is added to count pixels: bounds from 0 to 99 give 100.
    // The height is left alone.
    if (owner != nullptr)
        fWidth = owner->Bounds().Width() + 1;
}
