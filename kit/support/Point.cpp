/*
 * Arithmetic and comparison for points, done on x and y separately. The compound operators change
 * the point in place and return it; the others return a new one.
 */
#include <Point.h>

#include <Rect.h>

#include <algorithm>

const BPoint B_ORIGIN(0, 0);

void BPoint::Set(float newX, float newY) {
    x = newX;
    y = newY;
}

void BPoint::ConstrainTo(BRect rect) {
    // std::clamp needs its low bound to be no greater than its high one. With left 10 and right 5
    // the max makes both 10, so x becomes 10.
    x = std::clamp(x, rect.left, std::max(rect.left, rect.right));
    y = std::clamp(y, rect.top, std::max(rect.top, rect.bottom));
}

BPoint BPoint::operator+(const BPoint& other) const {
    return BPoint(x + other.x, y + other.y);
}

BPoint BPoint::operator-(const BPoint& other) const {
    return BPoint(x - other.x, y - other.y);
}

BPoint BPoint::operator-() const {
    return BPoint(-x, -y);
}

BPoint& BPoint::operator+=(const BPoint& other) {
    x += other.x;
    y += other.y;
    return *this;
}

BPoint& BPoint::operator-=(const BPoint& other) {
    x -= other.x;
    y -= other.y;
    return *this;
}

bool BPoint::operator==(const BPoint& other) const {
    return x == other.x && y == other.y;
}

bool BPoint::operator!=(const BPoint& other) const {
    return !(*this == other);
}
