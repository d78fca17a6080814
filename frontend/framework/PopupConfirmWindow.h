// The question pop-up, until the pop-ups are built: the last question asked is kept, with the
// screen it was asked on and its confirm and cancel callbacks, for whoever answers it.
#pragma once
#include <cstdint>

#include "frontend/framework/FrontEndCallback.h"

class BaseScreen;

class PopupConfirmWindow {
public:
    struct Question {
        XString id;
        XString textKey;
        int32_t style;
        BaseScreen* pScreen;
        QimPtr<FrontEndCallback> pConfirm;
        QimPtr<FrontEndCallback> pCancel;
        int32_t flag;
    };
    static void ShowQuestion(const char* pId, const char* pTextKey, int32_t style, BaseScreen* pScreen,
                             const QimPtr<FrontEndCallback>& pConfirm, const QimPtr<FrontEndCallback>& pCancel,
                             int32_t flag)
    {
        Last() = {pId, pTextKey, style, pScreen, pConfirm, pCancel, flag};
    }
    // Let go before the callback pool goes.
    static Question& Last()
    {
        static Question s_Last = {"", "", 0, nullptr, nullptr, nullptr, 0};
        return s_Last;
    }
};
