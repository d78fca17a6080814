#include "src/XSOGLES/XOglTextureStageHandle.h"

QIM_BEGIN_INTERFACE_MAP(XOglTextureStageHandle)
QIM_INTERFACE_ENTRY(IID_IXOglApiHandleOwner, IXOglApiHandleOwner)
QIM_END_INTERFACE_MAP()
// Made by the texture-map handler only.
QIM_IMPLEMENT_ABSTRACT_CLASS(XOglTextureStageHandle, XOglTextureStageHandle, nullptr, kClassKindPlain, nullptr)

QimPtr<XOglTextureStageHandle> XOglTextureStageHandle::Create(XTextureStage* pStage)
{
    QimPtr<XOglTextureStageHandle> handle = QimNewObject<XOglTextureStageHandle>();
    if (handle) handle->m_pStage = pStage;
    return handle;
}

void XOglTextureStageHandle::ClearApiHandle(XOglApiResourceKind kind)
{
    // Requests for another resource kind leave the stage untouched.
    if (kind == kOglApiTexture) m_pStage->SetApiHandle(0);
}
