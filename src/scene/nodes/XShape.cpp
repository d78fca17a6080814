/*
 * Lists a shape's fields and keeps the reference counts of its shader and geometry right through
 * one helper, which the setters and the destructor share.
 */
#include "src/scene/nodes/XShape.h"

namespace {

constexpr XSubType kSubTypeShader = {"XShader", nullptr, nullptr};
constexpr XSubType kSubTypeGeometry = {"XGeometry", nullptr, nullptr};
constexpr XSubType kSubTypeParameterChunk = {"XParameterChunk", nullptr, nullptr};

// Counted assignment: the new object gains its reference before the old one loses its own.
void Assign(XContainer** ppMember, XContainer* pObject)
{
    // Were the old reference dropped first, setting the same object again could destroy it while
    // it is still wanted.
    XContainer* old = *ppMember;
    *ppMember = pObject;
    if (pObject) pObject->AddRef();
    if (old) old->Release();
}

}  // namespace

QIM_BEGIN_FIELDS(XShape)
QIM_FIELD(Uint32, Flags, m_uShapeFlags)
QIM_FIELD_EX(Ctr, Shader, m_pShader, 0, &kSubTypeShader, nullptr)
QIM_FIELD_EX(Ctr, Geometry, m_pGeometry, 0, &kSubTypeGeometry, nullptr)
QIM_FIELD(Uint32, SortKey, m_uSortKey)
QIM_ARRAY_FIELD_EX(Ctr, Parameters, m_Parameters, 0, &kSubTypeParameterChunk, nullptr)
QIM_END_FIELDS()

XShape::~XShape()
{
    // Assigning null gives up the reference and does nothing for an empty member.
    Assign(&m_pShader, nullptr);
    Assign(&m_pGeometry, nullptr);
}

void XShape::SetShader(XContainer* pShader) { Assign(&m_pShader, pShader); }
void XShape::SetGeometry(XContainer* pGeometry) { Assign(&m_pGeometry, pGeometry); }
