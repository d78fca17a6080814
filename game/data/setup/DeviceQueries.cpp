/*
 * Answers device questions by comparing GetDeviceType with fixed ranges, and computes the aspect
 * factors once from the framebuffer size.
 */
#include "game/data/setup/DeviceQueries.h"

#include "game/framework/DeviceInfo.h"
#include "net/async/AsyncMatchMan.h"
#include "net/NetworkMan.h"

namespace {

float s_fAspectA = 0.0f;
float s_fAspectB = 0.0f;

}  // namespace

bool IsHiFiDevice() { return GetDeviceType() > 3; }

bool IsWidescreenIPhone()
{
    uint32_t type = GetDeviceType();
    return type == 10 || type == 11;
}

bool UseHDLandscape(bool forMatch)
{
    uint32_t type = GetDeviceType();
    if (type < 6 || type > 11) return false;
    if (!forMatch) return true;
    // A missing NetworkMan also gives false.
    if (!NetworkMan::GetInstance() || NetworkMan::IsMatchOpen() || AsyncMatchMan::IsActive()) return false;
    return true;
}

void GetAspectScale(float* pA, float* pB)
{
    // Zero marks the factors as not computed yet.
    if (s_fAspectA == 0.0f) {
        uint32_t width = 0, height = 0;
        GetFramebufferSize(&width, &height);
        if (width == 0 || height == 0) {
            *pA = *pB = 1.0f;
            return;
        }
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Both are 1 at 3:2. For 1136 by 640, a is 1.5 / 1.775 = 0.845 and b is 0.6666667 / 0.5634
        // = 1.183.
        s_fAspectA = 1.5f / (w / h);
        s_fAspectB = 0.6666667f / (h / w);
    }
    *pA = s_fAspectA;
    *pB = s_fAspectB;
}

void ResetAspectScale() { s_fAspectA = s_fAspectB = 0.0f; }
