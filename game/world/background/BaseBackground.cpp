#include "BaseBackground.h"

#include "ThemeRecord.h"

QIM_DEFINE_GUID(CLSID_BaseBackground, 0x2C94F1A8, 0x63B7, 0x4E05, 0xB1, 0x8D, 0x5F, 0x20, 0xE6, 0x7A, 0x43, 0x9C);

QIM_BEGIN_INTERFACE_MAP(BaseBackground)
QIM_CHAIN_ENTRY(BaseEntity)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(BaseBackground, BaseEntity, &CLSID_BaseBackground)

void BaseBackground::Build(const ThemeRecord* pTheme) { m_Theme = pTheme ? pTheme->Name : ""; }
