// The computer player's planners of a move to a point, which the shot search runs for a
// candidate a step at a time: the jetpack's grid path (AStarMan) and the rope swing (AIRopeMan).
#pragma once

class AIPathPlanner {
public:
    virtual ~AIPathPlanner() = default;

    // A new search from the start point to the target point; true when it cannot even start.
    virtual bool StartSearch(float startX, float startY, float targetX, float targetY) = 0;
    // One step of the search; true when it is over, *pFound telling whether the way was found.
    virtual bool UpdateSearch(bool* pFound) = 0;
    // Keeps the way found for the move; true when it is kept.
    virtual bool StorePath() = 0;
};
