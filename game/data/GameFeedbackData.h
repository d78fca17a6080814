// What a finished match tells the front end.
#pragma once
#include "game/data/GameDataClassTable.h"
#include "game/data/GameDataEnums.h"

// Carries plain values only, so it needs no destructor to release references; a new object holds
// kSplashScreen and asks for no challenge message.
class GameFeedbackData : public XContainer {
    QIM_DECLARE_CONTAINER(GameFeedbackData)
public:
    GameFeedbackData() = default;

    QIM_DATA_VALUE(UIReturnScreen, UIScreen, m_eUIScreen)
    QIM_DATA_VALUE(bool, ShowChallengeMessage, m_bShowChallengeMessage)

    UIReturnScreen m_eUIScreen = kSplashScreen;
    bool m_bShowChallengeMessage = false;
};
