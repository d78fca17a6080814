// The manager of the match's background layers, empty until the backgrounds are built: it
// holds the match's place among the world managers and keeps running while a match is
// suspended.
#pragma once
#include "BaseManager.h"

QIM_DECLARE_GUID(CLSID_BackgroundMan);

class BackgroundMan : public BaseManager {
    QIM_DECLARE_CLASS(BackgroundMan)
public:
    BackgroundMan() { s_pInstance = this; }
    ~BackgroundMan() { s_pInstance = nullptr; }
    static BackgroundMan* GetInstance() { return s_pInstance; }

private:
    static inline BackgroundMan* s_pInstance = nullptr;
};
