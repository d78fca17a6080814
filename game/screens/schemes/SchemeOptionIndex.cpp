/*
 * Finds a scheme's stored rule values in the header's lists: each getter reads one value and
 * passes it with its list to PositionOf, which searches from the front and keeps no state.
 */
#include "game/screens/schemes/SchemeOptionIndex.h"

#include <cstddef>

#include "game/data/SchemeData.h"

namespace {

// The length comes from the array's type, so a list can grow in the header without a change here.
template <class T, size_t kCount>
int32_t PositionOf(const T (&values)[kCount], T value)
{
    for (size_t i = 0; i < kCount; ++i)
        if (values[i] == value) return static_cast<int32_t>(i);
    return 0;
}

}  // namespace

int32_t SchemeOptionIndex::GetRoundsToWinIndex(const SchemeData& scheme) const
{
    return PositionOf(kRoundsToWin, scheme.GetRoundsToWin());
}

int32_t SchemeOptionIndex::GetTurnTimeIndex(const SchemeData& scheme) const
{
    return PositionOf(kTurnTimes, scheme.GetTurnTime());
}

int32_t SchemeOptionIndex::GetRoundTimeIndex(const SchemeData& scheme) const
{
    return PositionOf(kRoundTimes, scheme.GetRoundTime());
}

int32_t SchemeOptionIndex::GetRetreatTimeIndex(const SchemeData& scheme) const
{
    return PositionOf(kRetreatTimes, scheme.GetRetreatTime());
}

int32_t SchemeOptionIndex::GetMineDetonateIndex(const SchemeData& scheme) const
{
    return PositionOf(kMineDetonateTimes, scheme.GetMineDetonateTime());
}
