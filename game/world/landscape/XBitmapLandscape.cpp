/*
 * Describes six landscape classes to the object system: an identifier, a table of fields and a
 * class record for each. The field tables name the members by their stored names, and
 * QIM_LANDSCAPE_CLASS at the end ties each class to its parent, its identifier, a creating
 * function and the unit g_XLandscapeUnit. There is no drawing or pixel code here.
 */
#include "game/world/landscape/XBitmapLandscape.h"

#include "game/world/landscape/LandscapeModule.h"

// QIM_LANDSCAPE_CLASS builds the identifier's name by pasting CLSID_ before the class name, so a
// class that is renamed needs its identifier renamed with it.
QIM_DEFINE_GUID(CLSID_XBitmapLandscape, 0xA70BE9AD, 0x52DF, 0x4DF2, 0x98, 0x10, 0xA5, 0xD1, 0xAF, 0x98, 0x68, 0x1D);
QIM_DEFINE_GUID(CLSID_XPCBitmapLandscape, 0xDF581461, 0xC236, 0x469C, 0xB2, 0xFE, 0x49, 0x3B, 0x1E, 0x46, 0x04, 0x3A);
QIM_DEFINE_GUID(CLSID_XXenonBitmapLandscape, 0xC8FBFE3B, 0x2388, 0x4B8C, 0xA9, 0x47, 0xAB, 0x15, 0x0A, 0x16, 0x18,
                0xCF);
QIM_DEFINE_GUID(CLSID_XPSPBitmapImage, 0x9690B3BB, 0xB508, 0x416F, 0x90, 0x60, 0x07, 0x83, 0x9D, 0xFC, 0x08, 0x54);
QIM_DEFINE_GUID(CLSID_XPSPBitmapLandscape, 0xB5200D44, 0xE5F9, 0x4F9A, 0x8D, 0x69, 0x05, 0x47, 0x18, 0xE1, 0xD0, 0x5A);
QIM_DEFINE_GUID(CLSID_XPSPMultimapLandscape, 0x533F0F78, 0xFA94, 0x435C, 0xA0, 0xE1, 0xA0, 0x6B, 0xFA, 0x3B, 0x80,
                0xED);

namespace {

// Class names for the pointer arrays below; each must agree with the element type of the member it
// is used for, such as XTriangleStripSet for m_GeometryChunks.
constexpr XSubType kSubTypeStripSet = {"XTriangleStripSet", nullptr, nullptr};
constexpr XSubType kSubTypeShader = {"XShader", nullptr, nullptr};
constexpr XSubType kSubTypeBitmapImage = {"XPSPBitmapImage", nullptr, nullptr};

}  // namespace

// Width and Height are listed for the base class alone. The tables of the derived classes hold
// just the members they add, and XPSPBitmapImage, whose parent is XContainer, has no size fields.
QIM_BEGIN_FIELDS(XBitmapLandscape)
QIM_FIELD(Uint32, Width, m_uWidth)
QIM_FIELD(Uint32, Height, m_uHeight)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPCBitmapLandscape)
QIM_ARRAY_FIELD_EX(Ctr, GeometryChunks, m_GeometryChunks, 0, &kSubTypeStripSet, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, ImageChunks, m_ImageChunks, 0, &kSubTypeShader, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XXenonBitmapLandscape)
QIM_ARRAY_FIELD_EX(Ctr, GeometryChunks, m_GeometryChunks, 0, &kSubTypeStripSet, nullptr)
QIM_ARRAY_FIELD_EX(Ctr, ImageChunks, m_ImageChunks, 0, &kSubTypeShader, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPSPBitmapImage)
QIM_FIELD(Uint32, Type, m_uType)
QIM_ARRAY_FIELD(Uint16, ImageData, m_ImageData)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPSPBitmapLandscape)
QIM_ARRAY_FIELD_EX(Ctr, ImageChunks, m_ImageChunks, 0, &kSubTypeBitmapImage, nullptr)
QIM_END_FIELDS()

QIM_BEGIN_FIELDS(XPSPMultimapLandscape)
QIM_ARRAY_FIELD(Uint32, Type, m_Type)
QIM_ARRAY_FIELD(Uint16, ImageData, m_ImageData)
QIM_END_FIELDS()

#define QIM_LANDSCAPE_CLASS(Class, Parent)                                                                     \
    QIM_CONTAINER_MAP(Class, Parent)                                                                           \
    QIM_IMPLEMENT_CONTAINER_CLASS_EX(Class, Parent, &CLSID_##Class, kClassKindContainer, &QimCreateContainer<Class>, \
                                     &g_XLandscapeUnit, 0)
QIM_LANDSCAPE_CLASS(XBitmapLandscape, XShape)
QIM_LANDSCAPE_CLASS(XPCBitmapLandscape, XBitmapLandscape)
QIM_LANDSCAPE_CLASS(XXenonBitmapLandscape, XBitmapLandscape)
QIM_LANDSCAPE_CLASS(XPSPBitmapImage, XContainer)
QIM_LANDSCAPE_CLASS(XPSPBitmapLandscape, XBitmapLandscape)
QIM_LANDSCAPE_CLASS(XPSPMultimapLandscape, XBitmapLandscape)
#undef QIM_LANDSCAPE_CLASS
