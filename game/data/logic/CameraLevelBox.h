// The level box that the match camera keeps its view inside (its level centre plus or minus its
// level half size), read by the targeting to keep the target point in the level. A camera that
// keeps no such box leaves the point where it is.
#pragma once
#include <algorithm>

struct LevelBox {
    float centre[2];
    float halfSize[2];

    // NaN-free for finite input: the point is moved to the nearest edge along the axis.
    float Clamp(int axis, float v) const
    {
        return std::clamp(v, centre[axis] - halfSize[axis], centre[axis] + halfSize[axis]);
    }
};

template <class CameraT>
bool GetLevelBox(const CameraT* pCamera, LevelBox* pBox)
{
    if constexpr (requires { pCamera->m_vLevelCentre.x, pCamera->m_vLevelHalfSize.x; }) {
        if (!pCamera) return false;
        *pBox = {{pCamera->m_vLevelCentre.x, pCamera->m_vLevelCentre.y},
                 {pCamera->m_vLevelHalfSize.x, pCamera->m_vLevelHalfSize.y}};
        // A box turned inside out (a restored block) would make the clamp's bounds cross.
        return pBox->halfSize[0] >= 0.0f && pBox->halfSize[1] >= 0.0f;
    } else if constexpr (requires { pCamera->m_vLevelCentre[1], pCamera->m_vLevelHalfSize[1]; }) {
        if (!pCamera) return false;
        *pBox = {{pCamera->m_vLevelCentre[0], pCamera->m_vLevelCentre[1]},
                 {pCamera->m_vLevelHalfSize[0], pCamera->m_vLevelHalfSize[1]}};
        return pBox->halfSize[0] >= 0.0f && pBox->halfSize[1] >= 0.0f;
    } else {
        static_cast<void>(pCamera);
        static_cast<void>(pBox);
        return false;
    }
}
