// A plain container of windows that, beside routing pad events to its highlighted child as any
// window does, runs its own action of the direction, page and button events after them (so a
// group that holds the highlight itself runs those actions twice). The scrolled menu and the
// window box are groups.
#pragma once
#include "frontend/framework/windows/BaseWindow.h"

QIM_DECLARE_GUID(CLSID_GroupWindow);

class GroupWindow : public BaseWindow {
    QIM_DECLARE_CLASS(GroupWindow)
public:
    // A group made by class id with the id and position, attached to the parent (when there is
    // one); null when it cannot be made.
    static QimPtr<GroupWindow> Create(const char* pId, float x, float y, float z, BaseWindow* pParent);

    void HandlePadUp() override;
    void HandlePadDown() override;
    void HandlePadLeft() override;
    void HandlePadRight() override;
    void HandlePadPageUp() override;
    void HandlePadPageDown() override;
    void HandlePadSquare() override;
    void HandlePadCircle() override;
    void HandlePadTriangle() override;
    void HandlePadCross() override;

private:
    // The routing of the event, then the group's own action of it.
    void RouteAndAct(PadEvent event);
};
