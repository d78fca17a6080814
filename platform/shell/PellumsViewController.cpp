#include "PellumsViewController.h"

#include <cstdio>

#include "XViewGlobals.h"

bool PellumsViewController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::kLandscapeLeft || orientation == InterfaceOrientation::kLandscapeRight;
}

void PellumsViewController::willRotateToInterfaceOrientation(InterfaceOrientation orientation)
{
    std::printf("About to rotate view...\n");
    if (shouldAutorotateToInterfaceOrientation(orientation)) g_fScreenRotation = 0.0f;
}

void PellumsViewController::showLeaderboard() { presented.push_back("leaderboard " + m_pCurrentLeaderboard); }

void PellumsViewController::leaderboardViewControllerDidFinish(const std::string& shownCategory)
{
    m_pCurrentLeaderboard = shownCategory;
    presented.push_back("dismissed");
}
