// BRect and BPoint: inclusive sizes, containment at the edges, intersection
// and union with invalid rects.
#include <Rect.h>

#include <gtest/gtest.h>

namespace {

// Width() is right minus left, so a rect 316 pixels across reports 315, and one with equal edges
// is a valid single pixel. It becomes invalid once right is less than left.
TEST(RectTest, SizesCountFromEdgeToEdgeInclusive) {
    BRect rect(0, 0, 315, 160);
    EXPECT_EQ(rect.Width(), 315);
    EXPECT_EQ(rect.Height(), 160);
    EXPECT_EQ(rect.IntegerWidth() + 1, 316) << "pixels across";
    EXPECT_EQ(rect.IntegerHeight() + 1, 161);
    EXPECT_TRUE(BRect(5, 5, 5, 5).IsValid()) << "one pixel";
    EXPECT_FALSE(BRect().IsValid());
    EXPECT_FALSE(BRect(5, 5, 4, 5).IsValid());
}

// Points are compared as coordinates, not pixels: 40.5 lies beyond the bottom edge at 40 and is
// outside.
TEST(RectTest, ContainsIncludesEveryEdge) {
    BRect rect(10, 20, 30, 40);
    struct Case {
        BPoint point;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{30, 40}, true},  {{30, 20}, true},    {{20, 30}, true},
        {{9, 20}, false}, {{31, 40}, false}, {{10, 40.5}, false}, {{30, 19}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(rect.Contains(BRect(10, 20, 30, 40)));
    EXPECT_FALSE(rect.Contains(BRect(10, 20, 31, 40)));
    EXPECT_FALSE(rect.Contains(BRect()));
}

TEST(RectTest, IntersectionAndUnion) {
    BRect a(0, 0, 9, 9);
    EXPECT_EQ(a & BRect(5, 5, 20, 20), BRect(5, 5, 9, 9));
    EXPECT_EQ(a & BRect(9, 9, 20, 20), BRect(9, 9, 9, 9)) << "a shared corner pixel";
    // The overlap would run from left 10 to right 9, which is invalid.
    EXPECT_FALSE((a & BRect(10, 0, 20, 9)).IsValid()) << "neighbours share nothing";
    EXPECT_FALSE(a.Intersects(BRect(10, 0, 20, 9)));
    EXPECT_FALSE((a & BRect()).IsValid());
    // The union takes the outermost edges, so it also covers columns 10 to 19, which neither rect
    // has.
    EXPECT_EQ(a | BRect(20, -5, 25, 2), BRect(0, -5, 25, 9));
    EXPECT_EQ(a | BRect(), a) << "an invalid rect adds nothing";
    EXPECT_EQ(BRect() | a, a);
}

// Offsets keep the size: 5 + 100 = 105 and 115 + 40 = 155. Insets move both opposite edges, so an
// inset of 2 narrows the width by 4, and a negative one grows it.
TEST(RectTest, OffsetsAndInsetsKeepOrChangeTheSize) {
    BRect rect(0, 0, 100, 40);
    EXPECT_EQ(rect.OffsetToCopy(5, 115), BRect(5, 115, 105, 155));
    EXPECT_EQ(rect.OffsetByCopy(-1, 2), BRect(-1, 2, 99, 42));
    EXPECT_EQ(rect.InsetByCopy(2, 3), BRect(2, 3, 98, 37));
    EXPECT_EQ(rect.InsetByCopy(-1, -1), BRect(-1, -1, 101, 41));
    BPoint point(50, 70);
    // Each coordinate is clamped by itself: x 50 is already inside, y 70 drops to 40.
    point.ConstrainTo(rect);
    EXPECT_EQ(point, BPoint(50, 40));
    EXPECT_EQ(BPoint(1, 2) + BPoint(3, 4) - BPoint(1, 1), BPoint(3, 5));
}

}  // namespace
