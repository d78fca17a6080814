// XUpdateAction: the smallest action. Applied to one node it rebuilds the node's Matrix when
// the node is a transform whose Matrix is stale, visits nothing else and returns 0: every
// class gets the null handler except the transforms, whose sticky default handlers stay.
#pragma once
#include "src/scene/actions/XAction.h"
#include "src/scene/actions/XActionClass.h"

QIM_DECLARE_GUID(IID_IXUpdateAction);
QIM_DECLARE_GUID(CLSID_XUpdateAction);

struct IXUpdateAction : IXAction {
protected:
    ~IXUpdateAction() = default;
};

class XUpdateAction : public QimActionImpl<IXUpdateAction> {
    QIM_DECLARE_CLASS(XUpdateAction)
public:
    XUpdateAction() = default;

    // The component registration of "XUpdateAction_Methods".
    static ComponentRegistration* GetMethodsRegistration();
};
