// Where the parts of a scroll bar lie, for painting it and for finding what
// the mouse hit. Along the bar (down for a vertical one): the bar's edge line,
// the decrementing arrow, a line, the track with the thumb, a line, the
// incrementing arrow and the edge line. The arrows are square.
#ifndef KIT_INTERFACE_SCROLL_BAR_LAYOUT_H
#define KIT_INTERFACE_SCROLL_BAR_LAYOUT_H

#include <InterfaceDefs.h>
#include <Rect.h>

namespace kit {

class ScrollBarLayout {
public:
    enum class Part { None, Decrement, Increment, TrackBefore, TrackAfter, Thumb };

    // The shortest thumb, in pixels, where the track is that long.
    static constexpr float kMinThumbLength = 12;

    ScrollBarLayout(BRect bounds, orientation direction, float min, float max, float proportion,
                    float value);

    BRect Bounds() const { return fBounds; }
    orientation Direction() const { return fDirection; }
    BRect Decrement() const;
    BRect Increment() const;
    // Invalid when the bar is too short to have a track.
    BRect Track() const;
    // Invalid when there is nothing to scroll (or no track).
    BRect Thumb() const;
    bool HasThumb() const { return fThumbLength > 0; }

    Part PartAt(BPoint point) const;
    // The position of `point` along the bar.
    float Along(BPoint point) const;
    float ThumbStart() const { return fThumbStart; }
    // The value that puts the thumb's start at `start` along the bar, within
    // the range.
    float ValueForThumbStart(float start) const;

private:
    // The inside of the bar across it, from `start` to `end` along it.
    BRect _Span(float start, float end) const;

    BRect fBounds;
    orientation fDirection;
    float fMin;
    float fMax;
    float fStart;  // the bar's first and last pixel along it
    float fEnd;
    float fArrowLength;
    float fTrackStart;
    float fTrackLength;  // pixels; 0 for no track
    float fThumbStart;
    float fThumbLength;  // pixels; 0 for no thumb
};

}  // namespace kit

#endif
