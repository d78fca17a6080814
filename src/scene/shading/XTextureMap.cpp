/*
 * Registers the fields of the stages that carry an image and counts their image references.
 * Setters and destructors share one helper, so a stage gives up its reference when the image is
 * replaced or the stage dies.
 */
#include "src/scene/shading/XTextureMap.h"

namespace {

// In the order of the OglBlend values, with null ending the list.
const char* const s_oglBlendItems[] = {"kOglBlendReplace", "kOglBlendModulate", "kOglBlendDecal", "kOglBlendBlend",
                                       "kOglBlendAdd", nullptr};
constexpr XSubType kSubTypeImage = {"XImage", nullptr, nullptr};
constexpr XMath::XColor4f kBlack = {0, 0, 0, 1};

void Assign(XImage** ppMember, XImage* pImage)
{
    XImage* old = *ppMember;
    *ppMember = pImage;
    // Taken before the old reference is dropped, so setting the image already held cannot free it.
    if (pImage) pImage->AddRef();
    if (old) old->Release();
}

}  // namespace

const XSubType g_SubType_OglBlend = {"OglBlend", nullptr, s_oglBlendItems};

QIM_BEGIN_FIELDS(XTextureMap)
QIM_FIELD_EX(Ctr, Texture, m_pTexture, 0, &kSubTypeImage, nullptr)
QIM_END_FIELDS()

XTextureMap::~XTextureMap() { Assign(&m_pTexture, nullptr); }
void XTextureMap::SetTexture(XImage* p) { Assign(&m_pTexture, p); }

QIM_BEGIN_FIELDS(XOglTextureMap)
QIM_ENUM_FIELD(Blend, m_blend, &g_SubType_OglBlend, kOglBlendModulate)
QIM_FIELD(Color4f, BlendColor, m_blendColor, &kBlack)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XScreenCopy)
QIM_FIELD_EX(Ctr, Image, m_pImage, 0, &kSubTypeImage, nullptr)
QIM_END_FIELDS()

XScreenCopy::~XScreenCopy() { Assign(&m_pImage, nullptr); }
void XScreenCopy::SetImage(XImage* p) { Assign(&m_pImage, p); }
