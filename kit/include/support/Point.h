// A point in the platform's pixel coordinates: (x, y) names the pixel whose
// top-left corner is at x, y; y grows downwards.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

class BRect;

class BPoint {
public:
    float x;
    float y;

    constexpr BPoint() : x(0), y(0) {}
    constexpr BPoint(float x, float y) : x(x), y(y) {}

    void Set(float x, float y);
    // Moves the point inside `rect` (each coordinate clamped to its edges).
    void ConstrainTo(BRect rect);

    BPoint operator+(const BPoint& other) const;
    BPoint operator-(const BPoint& other) const;
    BPoint operator-() const;
    BPoint& operator+=(const BPoint& other);
    BPoint& operator-=(const BPoint& other);
    bool operator==(const BPoint& other) const;
    bool operator!=(const BPoint& other) const;
};

extern const BPoint B_ORIGIN;

#endif
