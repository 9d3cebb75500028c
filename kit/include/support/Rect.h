// A rectangle in the platform's inclusive pixel coordinates: BRect(0, 0, 9, 9)
// covers 10 x 10 pixels, so Width() is one less than the pixel count. A rect
// whose right is left of its left (or bottom above top) is invalid: empty.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

class BRect {
public:
    float left;
    float top;
    float right;
    float bottom;

    // An invalid rect.
    constexpr BRect() : left(0), top(0), right(-1), bottom(-1) {}
    constexpr BRect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    void Set(float left, float top, float right, float bottom);

    BPoint LeftTop() const { return BPoint(left, top); }
    BPoint RightBottom() const { return BPoint(right, bottom); }
    BPoint LeftBottom() const { return BPoint(left, bottom); }
    BPoint RightTop() const { return BPoint(right, top); }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    int32 IntegerWidth() const;
    int32 IntegerHeight() const;

    bool IsValid() const { return left <= right && top <= bottom; }
    bool Contains(BPoint point) const;
    bool Contains(BRect rect) const;
    bool Intersects(BRect rect) const;

    // Intersection (invalid when the rects do not meet) and bounding union.
    BRect operator&(BRect other) const;
    BRect operator|(BRect other) const;

    void OffsetBy(float dx, float dy);
    void OffsetBy(BPoint delta);
    void OffsetTo(float x, float y);
    void OffsetTo(BPoint leftTop);
    BRect OffsetByCopy(float dx, float dy) const;
    BRect OffsetToCopy(float x, float y) const;
    BRect OffsetToCopy(BPoint leftTop) const;

    // Moves every edge inwards by dx, dy (negative values grow the rect).
    void InsetBy(float dx, float dy);
    void InsetBy(BPoint delta);
    BRect InsetByCopy(float dx, float dy) const;

    bool operator==(BRect other) const;
    bool operator!=(BRect other) const;
};

#endif
