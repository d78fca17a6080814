// The ranking counters of a team for one kind of play.
#pragma once
#include "game/data/GameDataClassTable.h"

class RankData : public XContainer {
    QIM_DECLARE_CONTAINER(RankData)
public:
    RankData() = default;

    QIM_DATA_VALUE(uint32_t, RankPoints, m_uRankPoints)
    QIM_DATA_VALUE(uint32_t, GamesPlayed, m_uGamesPlayed)
    QIM_DATA_VALUE(uint32_t, GamesWon, m_uGamesWon)
    QIM_DATA_VALUE(uint32_t, GamesDrawn, m_uGamesDrawn)
    // Enemy creatures killed and own creatures lost.
    QIM_DATA_VALUE(uint32_t, PellumsKilled, m_uPellumsKilled)
    QIM_DATA_VALUE(uint32_t, PellumsLost, m_uPellumsLost)

    uint32_t m_uRankPoints = 0;
    uint32_t m_uGamesPlayed = 0;
    uint32_t m_uGamesWon = 0;
    uint32_t m_uGamesDrawn = 0;
    uint32_t m_uPellumsKilled = 0;
    uint32_t m_uPellumsLost = 0;
};
