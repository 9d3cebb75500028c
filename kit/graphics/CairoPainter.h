// Paints a view's drawing onto a Cairo context whose clip and transform the
// window has set for that view.
#ifndef KIT_GRAPHICS_CAIRO_PAINTER_H
#define KIT_GRAPHICS_CAIRO_PAINTER_H

#include "graphics/Painter.h"

#include <cairo.h>

namespace kit {

class CairoPainter : public Painter {
public:
    explicit CairoPainter(cairo_t* cairo);

    void StrokeLine(BPoint start, BPoint end, const DrawState& state) override;
    void StrokeRect(BRect rect, const DrawState& state) override;
    void FillRect(BRect rect, const DrawState& state) override;
    void StrokeRoundRect(BRect rect, float xRadius, float yRadius, const DrawState& state) override;
    void FillEllipse(BRect rect, const DrawState& state) override;
    void FillTriangle(BPoint p1, BPoint p2, BPoint p3, const DrawState& state) override;
    void DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
                    const DrawState& state) override;
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                    const DrawState& state) override;
    void DrawPicture(const BPicture* picture, BPoint where) override;

private:
    void _SetSource(const DrawState& state);
    void _Stroke(const DrawState& state);
    void _Fill(const DrawState& state);
    void _RoundRectPath(double x, double y, double width, double height, double xRadius,
                        double yRadius);

    cairo_t* fCairo;
};

// Whether a bitmap drawn at another size than its own is smoothed (bilinear)
// or taken pixel by pixel. Set once, before drawing, from the display's
// scale: a scaled screen smooths, so that pictures recorded at the platform's
// size stay smooth on it; scale 1 keeps every pixel as it was.
void SetSmoothBitmapScaling(bool smooth);

}  // namespace kit

#endif
