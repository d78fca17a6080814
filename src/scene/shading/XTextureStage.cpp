/*
 * Describes the sampling settings of a texture stage to the serialiser, with the names of the enum
 * values, and manages the stage's counted reference to its texture-coordinate generator. The
 * multi-texture stage adds just a list of stages.
 */
#include "src/scene/shading/XTextureStage.h"

namespace {

// The names follow the AddressMode values from 0, so position 1 is kAddressModeRepeat. A value
// added to the enum needs its name at the same position, before the closing null.
const char* const s_addressModeItems[] = {"kAddressModeInvalid", "kAddressModeRepeat", "kAddressModeMirror",
                                          "kAddressModeClamp", "kAddressModeBorder", nullptr};
const char* const s_filterModeItems[] = {"kFilterModeNone", "kFilterModeNearest", "kFilterModeLinear",
                                         "kFilterModeAnisotropic", "kFilterMode_Count", nullptr};
constexpr XSubType kSubTypeTextureGen = {"XTextureGen", nullptr, nullptr};
constexpr XSubType kSubTypeTextureStage = {"XTextureStage", nullptr, nullptr};

// Files older than version 1 still carry FourCC, MaxMipMapLevel and Matrix: read and dropped.
constexpr XFieldAttributeParam s_fromVersion1[] = {{"1", "FromVersion"}, {nullptr, nullptr}};
constexpr XFieldAttribute s_obsoleteFrom1[] = {{"Obsolete", s_fromVersion1}, {nullptr, nullptr}};

}  // namespace

const XSubType g_SubType_AddressMode = {"AddressMode", nullptr, s_addressModeItems};
const XSubType g_SubType_FilterMode = {"FilterMode", nullptr, s_filterModeItems};

// The defaults repeat the member initialisers in the header, and the two have to be changed
// together. ApiHandle is transient because it belongs to the running back end. The obsolete
// entries name no member, so what they read has nowhere to go.
QIM_BEGIN_FIELDS(XTextureStage)
QIM_FIELD_EX(Uint32, ApiHandle, m_uApiHandle, kFieldFlagTransient, nullptr, nullptr, 0)
QIM_FIELD(Float32, MaxAnisotropy, m_fMaxAnisotropy, 1.0f)
QIM_OBSOLETE_FIELD(Uint32, FourCC, s_obsoleteFrom1)
QIM_FIELD(Bool, Enable, m_bEnable, false)
QIM_FIELD(Uint8, TexCoordIndex, m_uTexCoordIndex, 0)
QIM_OBSOLETE_FIELD(Uint8, MaxMipMapLevel, s_obsoleteFrom1)
QIM_ENUM_FIELD(AddressModeS, m_addressModeS, &g_SubType_AddressMode, kAddressModeRepeat)
QIM_ENUM_FIELD(AddressModeT, m_addressModeT, &g_SubType_AddressMode, kAddressModeRepeat)
QIM_ENUM_FIELD(MagFilter, m_magFilter, &g_SubType_FilterMode, kFilterModeLinear)
QIM_ENUM_FIELD(MinFilter, m_minFilter, &g_SubType_FilterMode, kFilterModeLinear)
QIM_ENUM_FIELD(MipFilter, m_mipFilter, &g_SubType_FilterMode, kFilterModeNone)
QIM_OBSOLETE_FIELD(Matrix4f, Matrix, s_obsoleteFrom1)
QIM_FIELD_EX(Ctr, TextureGen, m_pTextureGen, 0, &kSubTypeTextureGen, nullptr)
QIM_END_FIELDS()

XTextureStage::~XTextureStage() { SetTextureGen(nullptr); }

// The new generator is counted before the old one is released, so passing the one already held
// leaves its count as it was. Null just drops the reference, which is how the destructor uses it.
void XTextureStage::SetTextureGen(XTextureGen* p)
{
    XTextureGen* old = m_pTextureGen;
    m_pTextureGen = p;
    if (p) p->AddRef();
    if (old) old->Release();
}

QIM_BEGIN_FIELDS(XMultiTextureStage)
QIM_ARRAY_FIELD_EX(Ctr, TextureStages, m_TextureStages, 0, &kSubTypeTextureStage, nullptr)
QIM_END_FIELDS()
