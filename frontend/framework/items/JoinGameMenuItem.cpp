#include "frontend/framework/items/JoinGameMenuItem.h"

QIM_DEFINE_GUID(CLSID_JoinGameMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x29);

QIM_BEGIN_INTERFACE_MAP(JoinGameMenuItem)
QIM_CHAIN_ENTRY(OptionMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(JoinGameMenuItem, OptionMenuItem, &CLSID_JoinGameMenuItem)

QimPtr<JoinGameMenuItem> JoinGameMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                                  int32_t count, int32_t* pWatched, BaseWindow* pParent, float width,
                                                  float height, float labelFraction, float valueFraction,
                                                  const QimPtr<FrontEndCallback>& pCallback)
{
    QimPtr<JoinGameMenuItem> row = static_cast<JoinGameMenuItem*>(CreateTaskObject(CLSID_JoinGameMenuItem));
    if (!row) return nullptr;
    row->InitialiseOption(pId, pLabelKey, ppOptions, count, pWatched, pParent, width, height, labelFraction,
                          valueFraction, 1.0f);
    row->SetCrossCallback(pCallback);
    if (pParent) pParent->AddChild(row.get());
    return row;
}
