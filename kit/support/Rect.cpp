/*
 * Does rectangle arithmetic on four float edges, which themselves belong to the rectangle.
 * Setting, moving and insetting never reorder the edges, so a rectangle can turn invalid; the set
 * operations test for that. The Copy forms work on a copy.
 */
#include <Rect.h>

#include <algorithm>
#include <cmath>

void BRect::Set(float newLeft, float newTop, float newRight, float newBottom) {
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
}

// The distance between the edges, rounded up: left 0 and right 9 give 9, right 9.5 gives 10.
int32 BRect::IntegerWidth() const {
    return (int32)std::ceil(right - left);
}

int32 BRect::IntegerHeight() const {
    return (int32)std::ceil(bottom - top);
}

bool BRect::Contains(BPoint point) const {
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

bool BRect::Contains(BRect rect) const {
    return rect.IsValid() && IsValid() && rect.left >= left && rect.right <= right &&
           rect.top >= top && rect.bottom <= bottom;
}

// Shared edges count: 0 to 4 and 4 to 9 meet in a valid rectangle of width 0.
bool BRect::Intersects(BRect rect) const {
    return (*this & rect).IsValid();
}

BRect BRect::operator&(BRect other) const {
    if (!IsValid() || !other.IsValid())
        return BRect();
    // Rectangles that lie apart give crossed edges: 0 to 4 and 6 to 9 yield left 6, right 4.
    return BRect(std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                 std::min(bottom, other.bottom));
}

BRect BRect::operator|(BRect other) const {
    // An invalid rectangle adds nothing, so a union can grow from one.
    if (!IsValid())
        return other;
    if (!other.IsValid())
        return *this;
    return BRect(std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                 std::max(bottom, other.bottom));
}

void BRect::OffsetBy(float dx, float dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void BRect::OffsetBy(BPoint delta) {
    OffsetBy(delta.x, delta.y);
}

void BRect::OffsetTo(float x, float y) {
    OffsetBy(x - left, y - top);
}

void BRect::OffsetTo(BPoint leftTop) {
    OffsetTo(leftTop.x, leftTop.y);
}

BRect BRect::OffsetByCopy(float dx, float dy) const {
    BRect copy = *this;
    copy.OffsetBy(dx, dy);
    return copy;
}

BRect BRect::OffsetToCopy(float x, float y) const {
    BRect copy = *this;
    copy.OffsetTo(x, y);
    return copy;
}

BRect BRect::OffsetToCopy(BPoint leftTop) const {
    return OffsetToCopy(leftTop.x, leftTop.y);
}

// Both sides move, so 0 to 10 inset by 6 becomes 6 to 4; negative values grow it.
void BRect::InsetBy(float dx, float dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
}

void BRect::InsetBy(BPoint delta) {
    InsetBy(delta.x, delta.y);
}

BRect BRect::InsetByCopy(float dx, float dy) const {
    BRect copy = *this;
    copy.InsetBy(dx, dy);
    return copy;
}

// Compares exactly, so rounding left by earlier moves can make rectangles differ.
bool BRect::operator==(BRect other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
}

bool BRect::operator!=(BRect other) const {
    return !(*this == other);
}
