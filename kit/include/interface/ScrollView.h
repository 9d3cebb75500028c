// A scroll view: a border and scroll bars around a target view.
//
// - The scroll view becomes the target's parent. Its frame is the target's
//   frame grown by the border (2 pixels for B_FANCY_BORDER, 1 for
//   B_PLAIN_BORDER, none for B_NO_BORDER) and by B_V_SCROLL_BAR_WIDTH on the
//   right for a vertical bar (B_H_SCROLL_BAR_HEIGHT at the bottom for a
//   horizontal one); the target moves inside the border. A bar overlaps the
//   border's inner line, so that the bar's own edge closes the frame.
// - The bars target the target (BView::ScrollBar() of the target returns
//   them); the target tells them how far it can scroll.
// - The fancy border is bevelled: a dark upper-left and a light lower-right,
//   two pixels deep. The target sets the border highlighted while it has the
//   focus, which draws its inner line in the keyboard navigation colour.
// - The scroll view always draws (B_WILL_DRAW is added to its flags).
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <ScrollBar.h>
#include <View.h>

class BScrollView : public BView {
public:
    // `target` must have no parent yet; it belongs to the scroll view.
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);
    ~BScrollView() override;

    void Draw(BRect updateRect) override;

    // The scroll view's own bar of that orientation, or null.
    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const;
    border_style Border() const;

    // B_ERROR without a border to highlight.
    status_t SetBorderHighlighted(bool highlighted);
    bool IsBorderHighlighted() const;

private:
    BView* fTarget;
    BScrollBar* fHorizontal;
    BScrollBar* fVertical;
    border_style fBorder;
    bool fHighlighted;
};

#endif
