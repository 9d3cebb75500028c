// Where a view's drawing goes. The window paints through a CairoPainter on its
// surface; between BeginPicture() and EndPicture() a PictureRecorder stands in
// for it and records the calls into the picture.
//
// Coordinates are the view's own; each call gets the drawing state it needs.
#ifndef KIT_GRAPHICS_PAINTER_H
#define KIT_GRAPHICS_PAINTER_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

class BBitmap;
class BPicture;

namespace kit {

struct DrawState {
    rgb_color high;
    rgb_color low;
    pattern fill;
    float penSize;
    drawing_mode mode;
};

class Painter {
public:
    virtual ~Painter() = default;

    virtual void StrokeLine(BPoint start, BPoint end, const DrawState& state) = 0;
    virtual void StrokeRect(BRect rect, const DrawState& state) = 0;
    virtual void FillRect(BRect rect, const DrawState& state) = 0;
    virtual void StrokeRoundRect(BRect rect, float xRadius, float yRadius,
                                 const DrawState& state) = 0;
    virtual void FillEllipse(BRect rect, const DrawState& state) = 0;
    virtual void FillTriangle(BPoint p1, BPoint p2, BPoint p3, const DrawState& state) = 0;
    virtual void DrawString(const char* string, int32 length, BPoint baseline, const BFont& font,
                            const DrawState& state) = 0;
    // The `source` pixels of the bitmap scaled into `destination` (both
    // inclusive), nearest pixel.
    virtual void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination,
                            const DrawState& state) = 0;
    // Replays the picture with its origin at `where`.
    virtual void DrawPicture(const BPicture* picture, BPoint where) = 0;
};

}  // namespace kit

#endif
