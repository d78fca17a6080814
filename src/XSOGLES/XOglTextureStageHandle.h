// The GL-side owner of a texture stage's name. Texture stages are scene objects and know
// nothing of the back end, so this small stand-in speaks for one towards the resource manager:
// the stage carries the "OpenGLHandle" record, and the record holds the stand-in, which ends
// with it.
#pragma once
#include "src/XSOGLES/XOglApiResourceManager.h"
#include "src/scene/shading/XTextureStage.h"

class XOglTextureStageHandle : public QimObject<IXOglApiHandleOwner, QIM::OnHeap> {
    QIM_DECLARE_CLASS(XOglTextureStageHandle)
public:
    // A stand-in for the stage (not counted: the stage's record holds the stand-in); null
    // without memory.
    static QimPtr<XOglTextureStageHandle> Create(XTextureStage* pStage);

    QimObjectBase* GetHandleCarrier() override { return m_pStage; }
    void ClearApiHandle(XOglApiResourceKind kind) override;
    bool IsHeldByRecord() override { return true; }

private:
    XTextureStage* m_pStage = nullptr;
};
