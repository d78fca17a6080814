// Where a point of the window lands in the touch queue. The window shows the view scaled to
// it (g_ViewWidth by g_ViewHeight points); the queue takes portrait points, its x running up
// the view's height (H - y) and its y along the view's width (x). No SDL here, so the mapping
// is testable on its own.
#pragma once

struct XQueuePoint {
    float x;
    float y;
};

// A window position in the window's units (pixels, or 0 to 1 with a size of 1 by 1); a point
// outside the window is taken at its nearest edge, as a touch screen never reports one.
XQueuePoint WindowToQueuePoint(float wx, float wy, float windowWidth, float windowHeight);
