#pragma once
#include "game/hud/BaseTutorial.h"

QIM_DECLARE_GUID(CLSID_Tutorial3);

class Tutorial3 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial3)
public:
    Tutorial3();
    ~Tutorial3();
};
