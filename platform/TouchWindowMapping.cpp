#include "platform/TouchWindowMapping.h"

#include <algorithm>

#include "src/core/object/XViewGlobals.h"

XQueuePoint WindowToQueuePoint(float wx, float wy, float windowWidth, float windowHeight)
{
    const float viewW = static_cast<float>(g_ViewWidth), viewH = static_cast<float>(g_ViewHeight);
    // A window without a size yet shows the view at its own scale.
    float sx = windowWidth > 0.0f ? viewW / windowWidth : 1.0f;
    float sy = windowHeight > 0.0f ? viewH / windowHeight : 1.0f;
    float x = std::clamp(wx * sx, 0.0f, viewW);
    float y = std::clamp(wy * sy, 0.0f, viewH);
    return {viewH - y, x};
}
