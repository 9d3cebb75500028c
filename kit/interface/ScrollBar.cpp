/*
 * Keeps a whole-number value within a range and scrolls a target view to match. Arrow and track
 * clicks, thumb drags, the wheel and range changes all go through SetValue, which rounds, clamps,
 * redraws and calls ValueChanged to move the target. Drawing and hit testing build their layout
 * from the same fields, so they agree on where the parts are. The bar and its target point at each
 * other, and SetTarget updates both links.
 */
#include <ScrollBar.h>

#include <AppDefs.h>
#include <Message.h>

#include "interface/ScrollBarLayout.h"
#include "interface/ScrollBarPainting.h"

#include <algorithm>
#include <cmath>

namespace {

// Lines of text the wheel moves per notch.
const float kWheelSteps = 3;

}  // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
                       orientation direction)
    : BView(frame, name,
            direction == B_VERTICAL ? B_FOLLOW_TOP_BOTTOM | B_FOLLOW_RIGHT
                                    : B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
            B_WILL_DRAW | B_FRAME_EVENTS),
      fTarget(nullptr),
      fOrientation(direction),
      fValue(0),
      fMin(std::round(min)),
      fMax(std::round(std::max(min, max))),
      fProportion(0),
      fSmallStep(1),
      fLargeStep(10),
      fPress(Press::None),
      fDragOffset(0) {
    // Set directly and not through SetValue, so creating the bar does not scroll the target.
    fValue = fMin;
    SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
    SetTarget(target);
}

BScrollBar::~BScrollBar() {
    // Clears the view's link to this bar, which would otherwise point to a deleted object.
    SetTarget(nullptr);
}

void BScrollBar::Draw(BRect) {
    kit::ScrollBarLayout layout(Bounds(), fOrientation, fMin, fMax, fProportion, fValue);
    kit::ScrollBarLook look;
    look.decrementPressed = fPress == Press::Decrement;
    look.incrementPressed = fPress == Press::Increment;
    kit::DrawScrollBar(this, layout, look);
}

void BScrollBar::MouseDown(BPoint where) {
    kit::ScrollBarLayout layout(Bounds(), fOrientation, fMin, fMax, fProportion, fValue);
    // Without a thumb, clicks on the arrows are ignored too.
    if (!layout.HasThumb())
        return;
    using Part = kit::ScrollBarLayout::Part;
    switch (layout.PartAt(where)) {
        case Part::Decrement:
            fPress = Press::Decrement;
            Invalidate(layout.Decrement());
            _StepBy(-fSmallStep);
            break;
        case Part::Increment:
            fPress = Press::Increment;
            Invalidate(layout.Increment());
            _StepBy(fSmallStep);
            break;
        case Part::TrackBefore:
            // Track clicks leave fPress at None, so later moves do not drag and the release has
            // nothing to undo.
            _StepBy(-fLargeStep);
            break;
        case Part::TrackAfter:
            _StepBy(fLargeStep);
            break;
        case Part::Thumb:
            fPress = Press::Thumb;
            // Remembers where in the thumb the press landed, so the thumb does not jump: a thumb
            // starting at 30 pressed at 37 stores 7, and a move to 50 then asks for a start of 43.
            fDragOffset = layout.Along(where) - layout.ThumbStart();
            break;
        case Part::None:
            break;
    }
}

void BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (fPress != Press::Thumb)
        return;
    kit::ScrollBarLayout layout(Bounds(), fOrientation, fMin, fMax, fProportion, fValue);
    SetValue(layout.ValueForThumbStart(layout.Along(where) - fDragOffset));
}

void BScrollBar::MouseUp(BPoint) {
    if (fPress == Press::None)
        return;
    fPress = Press::None;
    Invalidate();
}

void BScrollBar::MessageReceived(BMessage* message) {
    if (message->what == B_MOUSE_WHEEL_CHANGED && _Wheel(message))
        return;
    BView::MessageReceived(message);
}

void BScrollBar::ValueChanged(float newValue) {
    if (fTarget == nullptr)
        return;
    // Starts from the target's current origin so that scrolling along one axis keeps the other.
    BPoint origin = fTarget->Bounds().LeftTop();
    if (fOrientation == B_VERTICAL)
        origin.y = newValue;
    else
        origin.x = newValue;
    fTarget->ScrollTo(origin);
}

void BScrollBar::SetValue(float value) {
    value = std::clamp(std::round(value), fMin, fMax);
    if (value == fValue)
        return;
    // Stored before ValueChanged, so if scrolling the target sets the same value again, that call
    // returns at once.
    fValue = value;
    Invalidate();
    ValueChanged(value);
}

float BScrollBar::Value() const {
    return fValue;
}

void BScrollBar::SetProportion(float proportion) {
    proportion = std::clamp(proportion, 0.0f, 1.0f);
    if (proportion == fProportion)
        return;
    fProportion = proportion;
    Invalidate();
}

float BScrollBar::Proportion() const {
    return fProportion;
}

void BScrollBar::SetRange(float min, float max) {
    min = std::round(min);
    // A maximum below the minimum collapses the range: 10 and 4 become 10 to 10. SetValue's clamp
    // needs this order.
    max = std::round(std::max(min, max));
    if (min == fMin && max == fMax)
        return;
    fMin = min;
    fMax = max;
    Invalidate();
    // Brings the value into the new range: 300 with a range cut to 0 to 200 becomes 200, and the
    // target scrolls with it.
    SetValue(fValue);
}

void BScrollBar::GetRange(float* min, float* max) const {
    if (min != nullptr)
        *min = fMin;
    if (max != nullptr)
        *max = fMax;
}

void BScrollBar::SetSteps(float smallStep, float largeStep) {
    // Negative steps become 0, so a step cannot reverse its direction.
    fSmallStep = std::max(0.0f, smallStep);
    fLargeStep = std::max(0.0f, largeStep);
}

void BScrollBar::GetSteps(float* smallStep, float* largeStep) const {
    if (smallStep != nullptr)
        *smallStep = fSmallStep;
    if (largeStep != nullptr)
        *largeStep = fLargeStep;
}

void BScrollBar::SetTarget(BView* target) {
    if (target == fTarget)
        return;
    BScrollBar** link = nullptr;
    if (fTarget != nullptr) {
        link = fOrientation == B_VERTICAL ? &fTarget->fVerticalBar : &fTarget->fHorizontalBar;
        // Cleared only if the view still names this bar.
        if (*link == this)
            *link = nullptr;
    }
    fTarget = target;
    if (target != nullptr) {
        link = fOrientation == B_VERTICAL ? &target->fVerticalBar : &target->fHorizontalBar;
        // The view's previous bar of this orientation lets go of it.
        if (*link != nullptr && *link != this)
            (*link)->fTarget = nullptr;
        *link = this;
    }
}

BView* BScrollBar::Target() const {
    return fTarget;
}

orientation BScrollBar::Orientation() const {
    return fOrientation;
}

void BScrollBar::_StepBy(float delta) {
    SetValue(fValue + delta);
}

bool BScrollBar::_Wheel(BMessage* message) {
    const char* field = fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x";
    float delta = 0;
    // A wheel message without movement along this bar's axis is not consumed, and MessageReceived
    // passes it to BView.
    if (message->FindFloat(field, &delta) != B_OK || delta == 0)
        return false;
    // With a small step of 15, a delta of 1 moves the value by 1 * 3 * 15 = 45.
    _StepBy(delta * kWheelSteps * fSmallStep);
    return true;
}
