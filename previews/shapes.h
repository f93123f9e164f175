// Antialiased strokes and small figures drawn over a picture: the
// building's outlines and portals, object markers, the axes in a view's
// corner. Each pixel takes the colour by how much of it the shape covers.
// Only pixels inside clip change, and the work of a stroke is bounded by its
// length inside clip, whatever its end points.
#pragma once

#include "previews/image.h"

namespace brix::preview {

// A line from a to b width pixels wide, with round ends.
void StrokeLine(Image& image, const Rect& clip, PointF a, PointF b, float width, Colour colour);
// The closed outline through count points.
void StrokePolygon(Image& image, const Rect& clip, const PointF* points, int count, float width, Colour colour);
// A circle's outline and a filled disc.
void StrokeCircle(Image& image, const Rect& clip, PointF centre, float radius, float width, Colour colour);
void FillCircle(Image& image, const Rect& clip, PointF centre, float radius, Colour colour);
void FillTriangle(Image& image, const Rect& clip, PointF a, PointF b, PointF c, Colour colour);

}  // namespace brix::preview
