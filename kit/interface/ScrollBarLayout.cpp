/*
 * Works out once, in the constructor, where the arrows, the track and the thumb lie along the bar;
 * the other methods read those numbers, so a new value, range or size needs a new layout.
 * Positions are counted along the bar, and _Span() turns them into a rectangle for either
 * direction. Ends are inclusive: a part of n pixels ends at its start + n - 1.
 */
#include "interface/ScrollBarLayout.h"

#include <algorithm>
#include <cmath>

namespace kit {

ScrollBarLayout::ScrollBarLayout(BRect bounds, orientation direction, float min, float max,
                                 float proportion, float value)
    : fBounds(bounds), fDirection(direction), fMin(min), fMax(max) {
    bool vertical = direction == B_VERTICAL;
    fStart = vertical ? bounds.top : bounds.left;
    fEnd = vertical ? bounds.bottom : bounds.right;
    float thickness = vertical ? bounds.Width() + 1 : bounds.Height() + 1;
    // Inside the edge lines: two arrows, two lines and the track.
    float inside = std::max(0.0f, fEnd - fStart - 1);
    // Square arrows, unless the bar is too short and they share what is left. For a vertical bar
    // from 0 to 99, 15 pixels thick, inside is 98 and the arrows 13; the track starts at 15 and is
    // 70 long.
    fArrowLength = std::min(std::max(0.0f, thickness - 2), std::floor((inside - 2) / 2));
    fArrowLength = std::max(0.0f, fArrowLength);
    fTrackStart = fStart + fArrowLength + 2;
    fTrackLength = std::max(0.0f, inside - 2 * fArrowLength - 2);

    fThumbStart = fTrackStart;
    fThumbLength = 0;
    if (max > min && fTrackLength > 0) {
        float wanted = std::round(fTrackLength * std::clamp(proportion, 0.0f, 1.0f));
        // std::min() keeps the lower limit from passing the upper one on a short track, which
        // std::clamp() requires.
        fThumbLength = std::clamp(wanted, std::min(kMinThumbLength, fTrackLength), fTrackLength);
        float share = (std::clamp(value, min, max) - min) / (max - min);
        fThumbStart = fTrackStart + std::round((fTrackLength - fThumbLength) * share);
    }
}

BRect ScrollBarLayout::_Span(float start, float end) const {
    if (fDirection == B_VERTICAL)
        return BRect(fBounds.left + 1, start, fBounds.right - 1, end);
    return BRect(start, fBounds.top + 1, end, fBounds.bottom - 1);
}

BRect ScrollBarLayout::Decrement() const {
    return _Span(fStart + 1, fStart + fArrowLength);
}

BRect ScrollBarLayout::Increment() const {
    return _Span(fEnd - fArrowLength, fEnd - 1);
}

BRect ScrollBarLayout::Track() const {
    if (fTrackLength <= 0)
        return BRect();
    return _Span(fTrackStart, fTrackStart + fTrackLength - 1);
}

BRect ScrollBarLayout::Thumb() const {
    if (fThumbLength <= 0)
        return BRect();
    return _Span(fThumbStart, fThumbStart + fThumbLength - 1);
}

float ScrollBarLayout::Along(BPoint point) const {
    return fDirection == B_VERTICAL ? point.y : point.x;
}

ScrollBarLayout::Part ScrollBarLayout::PartAt(BPoint point) const {
    if (!fBounds.Contains(point))
        return Part::None;
    float along = Along(point);
    if (along <= fStart + fArrowLength)
        return Part::Decrement;
    if (along >= fEnd - fArrowLength)
        return Part::Increment;
    if (fThumbLength <= 0)
        return Part::None;
    if (along < fThumbStart)
        return Part::TrackBefore;
    if (along >= fThumbStart + fThumbLength)
        return Part::TrackAfter;
    return Part::Thumb;
}

float ScrollBarLayout::ValueForThumbStart(float start) const {
    float travel = fTrackLength - fThumbLength;
    // Without room to move, the division below would be by zero.
    if (fThumbLength <= 0 || travel <= 0)
        return fMin;
    float share = std::clamp((start - fTrackStart) / travel, 0.0f, 1.0f);
    return fMin + share * (fMax - fMin);
}

}  // namespace kit
