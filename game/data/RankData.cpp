/*
 * Registers the six ranking counters as unsigned 32-bit fields that default to 0, as in the class.
 */
#include "game/data/RankData.h"

QIM_BEGIN_FIELDS(RankData)
QIM_FIELD(Uint32, RankPoints, m_uRankPoints, 0)
QIM_FIELD(Uint32, GamesPlayed, m_uGamesPlayed, 0)
QIM_FIELD(Uint32, GamesWon, m_uGamesWon, 0)
QIM_FIELD(Uint32, GamesDrawn, m_uGamesDrawn, 0)
QIM_FIELD(Uint32, PellumsKilled, m_uPellumsKilled, 0)
QIM_FIELD(Uint32, PellumsLost, m_uPellumsLost, 0)
QIM_END_FIELDS()
