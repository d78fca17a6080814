/*
 * Gives a labelled row its second text. Create makes the object by class id, fills it through
 * InitialiseEdit and only then attaches it to the parent. Until Init runs, the value exists just
 * as a key, a fraction and a colour; Init turns these into a text object, which FrameUpdate lays
 * out after the label. The setters therefore store first and touch the text object only if there
 * is one.
 */
#include "frontend/framework/items/EditMenuItem.h"

#include "frontend/framework/items/OptionMenuItem.h"

QIM_DEFINE_GUID(CLSID_EditMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x22);

QIM_BEGIN_INTERFACE_MAP(EditMenuItem)
QIM_CHAIN_ENTRY(TextMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EditMenuItem, TextMenuItem, &CLSID_EditMenuItem)

namespace {

constexpr XMath::XColor4ub kValueShadow = {0, 0, 0, 255};

}  // namespace

EditMenuItem::EditMenuItem() = default;
EditMenuItem::~EditMenuItem() = default;

void EditMenuItem::InitialiseEdit(const char* pId, const char* pLabelKey, const char* pValueKey,
                                  int32_t valueJustification, BaseWindow* pParent, float width, float height,
                                  float labelFraction, float valueFraction)
{
    Initialise(pId, pLabelKey, kTextAlignLeftFlag, pParent, height, width, labelFraction);
    m_Value = pValueKey;
    m_fValueFraction = valueFraction;
    m_iValueJustification = valueJustification;
    AddHotSpot(kValueHotSpot, false, nullptr, 0.0f, 0.0f, width, height);
}

QimPtr<EditMenuItem> EditMenuItem::Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                          BaseWindow* pParent, float width, float height, float labelFraction,
                                          float valueFraction)
{
    QimPtr<EditMenuItem> row = static_cast<EditMenuItem*>(CreateTaskObject(CLSID_EditMenuItem));
    if (!row) return nullptr;
    row->InitialiseEdit(pId, pLabelKey, pValueKey, kTextAlignRightFlag, pParent, width, height, labelFraction,
                        valueFraction);
    if (pParent) pParent->AddChild(row.get());
    return row;
}

void EditMenuItem::Init()
{
    TextMenuItem::Init();
    float maxWidth = GetWidth() * m_fValueFraction;
    // The run-time class test lets derived option rows give up arrow room without overriding Init.
    // With width 200, fraction 0.5 and height 10 the value gets 100 - 20 = 80, or 100 - 32 = 68
    // when narrow, so m_bNarrow has to be set before Init.
    if (ClassDerivesFrom(GetClass(), OptionMenuItem::GetClassObject()))
        maxWidth -= m_fHeight * (m_bNarrow ? kNarrowArrowRoom : kArrowRoom);
    MakeText(&m_pValueText, LookUp(m_Value.c_str()), kValueShadow, maxWidth);
    if (m_pValueText) m_pValueText->SetPosition({0.0f, 0.0f, 0.0f});
}

uint32_t EditMenuItem::FrameUpdate(uint32_t clock)
{
    TextMenuItem::FrameUpdate(clock);
    LayoutText(clock, m_pValueText.get(), m_iValueJustification, true, m_ValueColour, m_fValueFraction);
    return 0;
}

void EditMenuItem::SetColour(const XMath::XColor4ub& colour)
{
    m_NormalColour = colour;
    m_ValueColour = colour;
}

void EditMenuItem::SetValueText(const char* pKey)
{
    m_Value = pKey;
    if (m_pValueText) m_pValueText->SetText(LookUp(pKey));
}

void EditMenuItem::SetValueColour(const XMath::XColor4ub& colour)
{
    // FrameUpdate passes this field to LayoutText each frame, so it must change together with the
    // text object.
    m_ValueColour = colour;
    if (m_pValueText) m_pValueText->SetColour(colour);
}
