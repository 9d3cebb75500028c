/*
 * Paints each alert icon back to front with filled shapes and lines, so the order of the calls
 * decides what stays visible: a dark shape goes down first and a slightly smaller, lighter one
 * over it, and the rim left showing is the outline. DrawAlertIcon() chooses the routine by alert
 * type and gives it a pen that moves icon coordinates to the icon's place in the view. The view's
 * high colour is left at the last one used.
 */
#include "interface/AlertIcons.h"

namespace kit {

namespace {

// Draws in icon coordinates: (0, 0) to (31, 31) from the icon's left-top.
class IconPen {
public:
    IconPen(BView* view, BPoint origin) : fView(view), fOrigin(origin) {}

    void Color(uint8 red, uint8 green, uint8 blue) { fView->SetHighColor(red, green, blue); }
    void FillRect(float l, float t, float r, float b) { fView->FillRect(Rect(l, t, r, b)); }
    void FillEllipse(float l, float t, float r, float b) { fView->FillEllipse(Rect(l, t, r, b)); }
    void Line(float x1, float y1, float x2, float y2) {
        fView->StrokeLine(Point(x1, y1), Point(x2, y2));
    }
    void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
        fView->FillTriangle(Point(x1, y1), Point(x2, y2), Point(x3, y3));
    }
    // An octagon in the square (l, t)-(l + size - 1, t + size - 1) whose
    // corners are cut by `cut` pixels.
    void FillOctagon(float l, float t, float size, float cut) {
        // Both edges are inclusive, hence the - 1: a size of 32 from l = 0 gives r = 31.
        float r = l + size - 1;
        float b = t + size - 1;
        // Two crossing bars cover all but the four corner squares, and a triangle then fills the
        // inner half of each. With l = t = 0, size 32 and cut 9 the bars are (9, 0)-(22, 31) and
        // (0, 9)-(31, 22), and the first triangle is (0, 9), (9, 0), (9, 9).
        FillRect(l + cut, t, r - cut, b);
        FillRect(l, t + cut, r, b - cut);
        FillTriangle(l, t + cut, l + cut, t, l + cut, t + cut);
        FillTriangle(r - cut, t, r, t + cut, r - cut, t + cut);
        FillTriangle(l, b - cut, l + cut, b, l + cut, b - cut);
        FillTriangle(r - cut, b, r, b - cut, r - cut, b - cut);
    }

private:
    BPoint Point(float x, float y) const { return BPoint(fOrigin.x + x, fOrigin.y + y); }
    BRect Rect(float l, float t, float r, float b) const {
        return BRect(fOrigin.x + l, fOrigin.y + t, fOrigin.x + r, fOrigin.y + b);
    }

    // Borrowed: the pen must not outlive the view.
    BView* fView;
    BPoint fOrigin;
};

void DrawIdea(IconPen& pen) {
    // Rays.
    pen.Color(230, 160, 0);
    pen.Line(3, 2, 5, 4);
    pen.Line(28, 2, 26, 4);
    pen.Line(0, 10, 3, 10);
    pen.Line(28, 10, 31, 10);
    pen.Line(3, 18, 5, 16);
    pen.Line(28, 18, 26, 16);
    // The glass: a round top narrowing into a neck, outlined.
    pen.Color(120, 90, 0);
    // One pixel wider on each side than the yellow shapes that follow. The two neck rectangles
    // both end at row 23, so the neck has no outline below, where the base starts at row 24.
    pen.FillEllipse(7, 1, 24, 18);
    pen.FillRect(11, 14, 20, 23);
    pen.Color(255, 236, 90);
    pen.FillEllipse(8, 2, 23, 17);
    pen.FillRect(12, 14, 19, 23);
    pen.Color(255, 250, 200);
    pen.FillEllipse(10, 4, 13, 8);
    // The filament and its leads.
    pen.Color(220, 110, 0);
    // A zigzag between rows 15 and 12. Its ends, (13, 15) and (18, 12), are where the two leads
    // start down to row 23.
    pen.Line(13, 15, 14, 12);
    pen.Line(14, 12, 15, 15);
    pen.Line(15, 15, 16, 12);
    pen.Line(16, 12, 17, 15);
    pen.Line(17, 15, 18, 12);
    pen.Line(13, 15, 13, 23);
    pen.Line(18, 12, 18, 23);
    // The screw base and its contact.
    pen.Color(80, 80, 88);
    pen.FillRect(10, 24, 21, 29);
    pen.Color(176, 176, 184);
    pen.FillRect(11, 24, 20, 28);
    pen.Color(120, 120, 128);
    pen.Line(11, 25, 20, 26);
    pen.Line(11, 27, 20, 28);
    pen.Color(60, 60, 64);
    pen.FillRect(13, 30, 18, 31);
}

void DrawStop(IconPen& pen) {
    pen.Color(112, 0, 0);
    // The three octagons share one centre. Insets of 0, 1 and 3 pixels leave, along the straight
    // sides, a dark rim one pixel wide and a white ring two pixels wide.
    pen.FillOctagon(0, 0, 32, 9);
    pen.Color(255, 255, 255);
    pen.FillOctagon(1, 1, 30, 8);
    pen.Color(204, 16, 16);
    pen.FillOctagon(3, 3, 26, 7);
    // A white bar across.
    pen.Color(255, 255, 255);
    pen.FillRect(7, 13, 24, 18);
}

void DrawInfo(IconPen& pen) {
    pen.Color(16, 48, 128);
    pen.FillEllipse(0, 0, 31, 31);
    pen.Color(48, 104, 208);
    pen.FillEllipse(1, 1, 30, 30);
    pen.Color(255, 255, 255);
    pen.FillEllipse(14, 5, 18, 9);
    pen.FillRect(14, 12, 18, 24);
    // Widens the stem's top to the left only; the last rectangle is the foot, two pixels wider
    // than the stem on both sides.
    pen.FillRect(12, 12, 13, 13);
    pen.FillRect(12, 24, 20, 25);
}

void DrawWarning(IconPen& pen) {
    pen.Color(120, 90, 0);
    // The triangles are symmetric about column 15, so the mark's columns 14 to 16 sit in the
    // middle.
    pen.FillTriangle(15, 0, 0, 30, 30, 30);
    pen.Color(255, 214, 0);
    pen.FillTriangle(15, 3, 2, 29, 28, 29);
    pen.Color(0, 0, 0);
    pen.FillRect(14, 10, 16, 21);
    pen.FillRect(14, 24, 16, 26);
}

}  // namespace

void DrawAlertIcon(BView* view, alert_type type, BPoint where) {
    IconPen pen(view, where);
    switch (type) {
        case B_IDEA_ALERT:
            DrawIdea(pen);
            break;
        case B_STOP_ALERT:
            DrawStop(pen);
            break;
        case B_INFO_ALERT:
            DrawInfo(pen);
            break;
        case B_WARNING_ALERT:
            DrawWarning(pen);
            break;
        case B_EMPTY_ALERT:
            break;
    }
}

}  // namespace kit
