// The screens registered before their own pages are built: each is a class of its own with its
// class id, its factory, its live count and its record, and shows a bare screen base (with the
// back button its record's caller sets). A record pushed by the class's name makes it too.
#pragma once
#include "frontend/framework/BaseScreen.h"

#define QIM_DECLARE_BARE_SCREEN(Class)                                                                        \
    QIM_DECLARE_GUID(CLSID_##Class);                                                                          \
    class Class : public BaseScreen {                                                                         \
        QIM_DECLARE_CLASS(Class)                                                                              \
    public:                                                                                                   \
        static void ScreenStackPush(bool show = true) { BaseScreen::ScreenStackPushT(CLSID_##Class, #Class, show); } \
    }

#define QIM_IMPLEMENT_BARE_SCREEN(Class) \
    QIM_BEGIN_INTERFACE_MAP(Class)       \
    QIM_CHAIN_ENTRY(BaseScreen)          \
    QIM_END_INTERFACE_MAP()              \
    QIM_IMPLEMENT_TASK_CLASS(Class, BaseScreen, &CLSID_##Class)
