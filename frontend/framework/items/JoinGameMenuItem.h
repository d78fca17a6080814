// A found network game, stepped like an option row; until the network lobby's own row is built,
// an option row that keeps its callback as its cross callback.
#pragma once
#include "frontend/framework/items/OptionMenuItem.h"

QIM_DECLARE_GUID(CLSID_JoinGameMenuItem);

class JoinGameMenuItem : public OptionMenuItem {
    QIM_DECLARE_CLASS(JoinGameMenuItem)
public:
    static QimPtr<JoinGameMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                           int32_t count, int32_t* pWatched, BaseWindow* pParent, float width,
                                           float height, float labelFraction, float valueFraction,
                                           const QimPtr<FrontEndCallback>& pCallback);
};
