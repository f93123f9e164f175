// What the preview sheets share: the title strip, the cells that hold one
// view each, the axes of the engine's frame and the labels (drawn by
// previews/text.h from the fonts built in).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "previews/depth_canvas.h"
#include "previews/image.h"
#include "previews/view.h"

namespace brix::preview {

inline constexpr int kTitleHeight = 40;    // pixels of the title strip
inline constexpr int kCaptionHeight = 18;  // pixels of a cell's caption
inline constexpr int kCellMargin = 18;     // pixels kept free around a view

inline constexpr Colour kSheetBackground{214, 214, 214};
inline constexpr Colour kCellBackground{250, 250, 250};
inline constexpr Colour kInk{40, 40, 40};

// The colour of axis 0 (x), 1 (y) or 2 (z).
Colour AxisColour(int axis);

// A name from a file as a label: at most kMaxLabelLength characters, a
// longer one cut with "..." at its end, so that no name makes the text
// layout of a sheet take time or memory by its length. Bytes that are no
// UTF-8 become the replacement character U+FFFD.
inline constexpr int kMaxLabelLength = 200;
std::string LabelString(std::string_view text);

// A sheet filled with its background and the title strip with its two
// lines (the title cut in its middle, the subtitle at its end, to fit).
Image StartSheet(Size size, std::string_view title, std::string_view subtitle);

// Cells of columns x rows below the title strip, left to right, top to bottom.
std::vector<Rect> CellRects(Size sheet, int columns, int rows);

// The part of a cell below its caption, where the view is drawn.
Rect ViewRect(const Rect& cell);

// Fits a view into a picture of width x height, leaving the band at the
// bottom free for the axes drawn in the corner: the picture's centre for
// the view's centre, and the width and height the drawing may fill.
struct FitArea {
  float centreX = 0;
  float centreY = 0;
  float width = 0;
  float height = 0;
};
FitArea FitAreaOf(Size picture);

// The directions in which a file's own x, y and z axes point in the frame
// the views draw: the engine's frame for a surface; a building file's z
// runs the other way.
struct AxesFrame {
  Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// Puts a drawn view into its cell with its caption and, in the corner, the
// file's three axes as seen in view, each labelled.
void PlaceView(Image& sheet, const Rect& cell, std::string_view caption, const Image& picture, const View& view,
               const AxesFrame& frame = AxesFrame{});

// The axes from the engine's origin, length units along +x, +y and +z,
// hidden where a surface covers them.
void DrawOriginAxes(DepthCanvas& canvas, const View& view, float length);

}  // namespace brix::preview
