/*
 * Describes the fields of the effect shapes and manages the counted image of the render copy.
 */
#include "src/scene/nodes/XEffectShapes.h"

#include "src/core/object/XCountedRef.h"

namespace {

constexpr XSubType kSubTypeImage = {"XImage", nullptr, nullptr};
// Both colours repeat the header's member initialisers, so a change belongs in both places. Alpha
// 96 of 255 is about 38 percent.
constexpr XMath::XColor4ub kBlendColour = {255, 255, 255, 96};
constexpr XMath::XColor4ub kFeedbackColour = {255, 255, 255, 255};

}  // namespace

QIM_BEGIN_FIELDS(XRenderCopy)
QIM_FIELD_EX(Ctr, Image, m_pImage, 0, &kSubTypeImage, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XRenderSetTarget)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBlurEffect)
QIM_FIELD(Color4ub, BlendColour, m_BlendColour, &kBlendColour)
QIM_FIELD(Uint32, BlurSeparation, m_uBlurSeparation, 1)
QIM_FIELD(Color4ub, FeedbackColour, m_FeedbackColour, &kFeedbackColour)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XFocusBlurShape)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XBloomShape)
QIM_END_FIELDS()

XRenderCopy::~XRenderCopy() { XAssignCounted(m_pImage, nullptr); }

// Passing null drops the image, as the destructor does.
void XRenderCopy::SetImage(XImage* pImage) { XAssignCounted(m_pImage, pImage); }
