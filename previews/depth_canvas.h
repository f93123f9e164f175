// A small software rasteriser: triangles with a depth buffer, shaded by
// their vertex normals under one light, into an Image. Plain float arithmetic
// with no GPU, so a picture comes out the same on every machine.
#pragma once

#include <cstdint>
#include <vector>

#include "previews/image.h"
#include "previews/preview_mesh.h"
#include "previews/view.h"

namespace brix::preview {

// A picture with a depth per pixel.
class DepthCanvas {
public:
  DepthCanvas(Size size, Colour background);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  Image& image() { return image_; }
  const Image& image() const { return image_; }
  // Whether anything was drawn at the pixel.
  bool Covered(int x, int y) const;
  // When depth is nearer than what the pixel holds, keeps it and paints rgb.
  void Plot(int x, int y, float depth, std::uint32_t rgb);

  // The smallest rectangle that holds every pixel painted since the canvas
  // was made or last cleared (empty when none was).
  Rect Painted() const;
  // Makes the canvas as it was made again, in the time its painted
  // rectangle takes: one canvas serves many small drawings.
  void Clear();

private:
  Image image_;
  std::vector<float> depth_;
  std::uint32_t background_;
  int left_, top_, right_ = -1, bottom_ = -1;  // the painted rectangle; right_ < left_ when none
};

enum class Sides {
  Front,  // lit only on the side its normals face: a reversed normal shows dark
  Both,   // lit on either side (walls seen from inside and out)
};

// Light from the viewer's upper left: the brightness of a surface whose
// normal, in the view's axes, is normal (a zero normal gets the ambient
// part alone).
float Brightness(const Vector3& normalInViewAxes, Sides sides);

// Fills every triangle of mesh in colour times its brightness, interpolated
// over the triangle from its vertices' normals. Triangles with an index past
// the positions or a point that is no number are left out; so are the last
// triangles of a mesh whose triangles' boxes together cover more than 2^27
// pixels (a hostile file's huge overlapping triangles end in bounded time).
void DrawMesh(DepthCanvas& canvas, const View& view, const PreviewMesh& mesh, Colour colour,
              Sides sides = Sides::Front);

// A line of one pixel from a to b, hidden where something nearer covers it
// (overDepth: drawn over everything).
void DrawLine(DepthCanvas& canvas, const View& view, const Vector3& a, const Vector3& b, Colour colour,
              bool overDepth = false);

// Paints the outline of what canvas covers onto image (of the same size):
// every covered pixel next to one that is not. Looks at the canvas's
// painted rectangle only.
void DrawOutline(Image& image, const DepthCanvas& canvas, Colour colour);

}  // namespace brix::preview
