#pragma once
#include "game/hud/BaseTutorial.h"

QIM_DECLARE_GUID(CLSID_Tutorial2);

class Tutorial2 : public BaseTutorial {
    QIM_DECLARE_CLASS(Tutorial2)
public:
    Tutorial2();
    ~Tutorial2();
};
