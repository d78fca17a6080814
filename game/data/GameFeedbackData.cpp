/*
 * Registers the two feedback fields, with the same defaults as the class initializers.
 */
#include "game/data/GameFeedbackData.h"

QIM_BEGIN_FIELDS(GameFeedbackData)
QIM_ENUM_FIELD(UIScreen, m_eUIScreen, &g_SubType_UIReturnScreen, kSplashScreen)
QIM_FIELD(Bool, ShowChallengeMessage, m_bShowChallengeMessage, false)
QIM_END_FIELDS()
