/*
 * Decides from a device type and a match condition, both kept for the whole program, whether the
 * high-resolution landscape is used.
 */
#include "GameDataMan.h"

namespace {

uint32_t s_uDeviceType = 5;
bool s_bHDMatchCondition = false;

}  // namespace

uint32_t GetDeviceType() { return s_uDeviceType; }
void SetDeviceType(uint32_t type) { s_uDeviceType = type; }
void SetHDMatchCondition(bool allowed) { s_bHDMatchCondition = allowed; }

bool UseHDLandscape(bool forMatch)
{
    const uint32_t type = GetDeviceType();
    // Both ends count: 6 and 11 pass, while the initial type 5 fails.
    if (type < 6 || type > 11) return false;
    return !forMatch || s_bHDMatchCondition;
}
