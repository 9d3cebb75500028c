// A scroll bar: arrows at both ends and a thumb in a track between them, for
// a target view whose contents are larger than the view.
//
// - The value is the target's scroll position along the bar (the top of its
//   bounds for a vertical bar, the left for a horizontal one). It lies in the
//   range [min, max] and is kept to whole pixels, as views scroll by whole
//   pixels. A range with max == min leaves nothing to scroll: the bar shows no
//   thumb and ignores the mouse.
// - SetValue(), SetRange() (which pulls the value back into the new range)
//   and the mouse call ValueChanged() when the value changes, and only then;
//   the default ValueChanged() scrolls the target there. The target scrolling
//   itself (BView::ScrollTo()) sets the bar's value in turn, so bar and view
//   always agree.
// - The proportion (0 to 1) is the visible share of the contents and sets the
//   thumb's length. The small step is one arrow click, the large step one
//   click on the track; the wheel over the bar moves three small steps a line.
// - A bar's target knows it: BView::ScrollBar(orientation) returns the bar
//   that targets the view. Deleting either one unlinks them.
// - Dragging the thumb moves the value with the mouse until the release. An
//   arrow held down steps once: the kit has no repeating timers.
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <View.h>

// The thickness of the bars, as Width() and Height() count it: 15 pixels.
#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

class BScrollBar : public BView {
public:
    BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
               orientation direction);
    ~BScrollBar() override;

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void MessageReceived(BMessage* message) override;

    // Called when the value changes; scrolls the target to `newValue`.
    virtual void ValueChanged(float newValue);

    void SetValue(float value);
    float Value() const;
    void SetProportion(float proportion);
    float Proportion() const;
    void SetRange(float min, float max);
    void GetRange(float* min, float* max) const;
    void SetSteps(float smallStep, float largeStep);
    void GetSteps(float* smallStep, float* largeStep) const;

    // Null unlinks the bar from its target.
    void SetTarget(BView* target);
    BView* Target() const;
    orientation Orientation() const;

private:
    friend class BView;

    enum class Press { None, Decrement, Increment, Thumb };

    void _StepBy(float delta);
    // Steps by the wheel's movement along the bar; false when it has none.
    bool _Wheel(BMessage* message);

    BView* fTarget;
    orientation fOrientation;
    float fValue;
    float fMin;
    float fMax;
    float fProportion;
    float fSmallStep;
    float fLargeStep;
    Press fPress;
    float fDragOffset;  // from the thumb's start to the mouse, along the bar
};

#endif
