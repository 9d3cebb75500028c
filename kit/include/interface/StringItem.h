// A list row that shows one line of text, spacing kept as given. Its height
// follows the owner's font: ascent, descent and leading, and a pixel above
// and below. Selected, the row is drawn on a darker tint of the owner's view
// colour; the text is always the document text colour.
#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H

#include <ListItem.h>

#include <string>

class BStringItem : public BListItem {
public:
    BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
    ~BStringItem() override;

    void DrawItem(BView* owner, BRect frame, bool complete = false) override;
    void Update(BView* owner, const BFont* font) override;

    // A copy is kept; null stands for "".
    void SetText(const char* text);
    const char* Text() const;

private:
    std::string fText;
};

#endif
