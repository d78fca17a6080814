/*
 * Builds the rows of the front-end menus. Each Create runs the same path: Make creates the task
 * object from its class id and sets the id, owner and height, the row's own fields and hot spots
 * are filled in, and Attach hands the finished row to the parent. The text-based rows share their
 * set-up through a chain in which InitialiseOption calls InitialiseEdit, which calls Initialise.
 * The multi-line, volume and mesh rows set their fields directly. A failed creation comes back as
 * null.
 */
#include "frontend/framework/MenuItems.h"

#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/qimhelp/ResourceShortcuts.h"

// The ids differ only in their last byte, 0x21 to 0x29. A new row class needs a value of its own,
// because Make has nothing but the id to tell which class to create.
QIM_DEFINE_GUID(CLSID_TextMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x21);
QIM_DEFINE_GUID(CLSID_EditMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x22);
QIM_DEFINE_GUID(CLSID_OptionMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x23);
QIM_DEFINE_GUID(CLSID_YesNoMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x24);
QIM_DEFINE_GUID(CLSID_MultiTextMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x25);
QIM_DEFINE_GUID(CLSID_VolumeItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x26);
QIM_DEFINE_GUID(CLSID_MeshMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x27);
QIM_DEFINE_GUID(CLSID_RemoveTeamMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x28);
QIM_DEFINE_GUID(CLSID_JoinGameMenuItem, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x29);

// In each block below, the chain entry and the base given to the task class macro name the same
// direct parent; change both together. JoinGameMenuItem, for example, reaches BaseMenuItem through
// OptionMenuItem, EditMenuItem and TextMenuItem.
QIM_BEGIN_INTERFACE_MAP(TextMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(TextMenuItem, BaseMenuItem, &CLSID_TextMenuItem)

QIM_BEGIN_INTERFACE_MAP(EditMenuItem)
QIM_CHAIN_ENTRY(TextMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(EditMenuItem, TextMenuItem, &CLSID_EditMenuItem)

QIM_BEGIN_INTERFACE_MAP(OptionMenuItem)
QIM_CHAIN_ENTRY(EditMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(OptionMenuItem, EditMenuItem, &CLSID_OptionMenuItem)

QIM_BEGIN_INTERFACE_MAP(JoinGameMenuItem)
QIM_CHAIN_ENTRY(OptionMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(JoinGameMenuItem, OptionMenuItem, &CLSID_JoinGameMenuItem)

QIM_BEGIN_INTERFACE_MAP(YesNoMenuItem)
QIM_CHAIN_ENTRY(TextMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(YesNoMenuItem, TextMenuItem, &CLSID_YesNoMenuItem)

QIM_BEGIN_INTERFACE_MAP(MultiTextMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MultiTextMenuItem, BaseMenuItem, &CLSID_MultiTextMenuItem)

QIM_BEGIN_INTERFACE_MAP(VolumeItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(VolumeItem, BaseMenuItem, &CLSID_VolumeItem)

QIM_BEGIN_INTERFACE_MAP(MeshMenuItem)
QIM_CHAIN_ENTRY(BaseMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(MeshMenuItem, BaseMenuItem, &CLSID_MeshMenuItem)

QIM_BEGIN_INTERFACE_MAP(RemoveTeamMenuItem)
QIM_CHAIN_ENTRY(EditMenuItem)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(RemoveTeamMenuItem, EditMenuItem, &CLSID_RemoveTeamMenuItem)

namespace {

// The cast is unchecked, so T must be the class that the id stands for. Sets only what all rows
// have in common; the row is not yet a child of its owner.
template <class T>
QimPtr<T> Make(const GUID& clsid, const char* pId, BaseWindow* pOwner, float height)
{
    QimPtr<T> row = static_cast<T*>(CreateTaskObject(clsid));
    if (!row) return nullptr;
    row->m_Id = pId;
    row->m_pOwner = pOwner;
    row->m_fHeight = height;
    return row;
}

// Comes last in every Create, so the parent receives a row whose fields and hot spots are already
// set. Passes a null row through, and without a parent returns the row unattached.
template <class T>
QimPtr<T> Attach(QimPtr<T> row, BaseWindow* pParent)
{
    if (row && pParent) pParent->AddChild(row.get());
    return row;
}

}  // namespace

// Sets the id, owner and height again although Make has done so, which lets it set up a row by
// itself. Height comes before width here, the reverse of InitialiseEdit; all are floats, so the
// compiler will not notice a swap.
void TextMenuItem::Initialise(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent,
                              float height, float width, float labelFraction)
{
    m_Id = pId;
    m_pOwner = pParent;
    m_fHeight = height;
    m_Text = pTextKey;
    m_iJustification = justification;
    m_fWidth = width;
    m_fLabelFraction = labelFraction;
    // Covers the whole row, width by height from its origin, and carries no callback. It takes the
    // sizes passed in, so they must be final when this runs.
    AddHotSpot(kMainHotSpot, true, nullptr, 0.0f, 0.0f, width, height);
}

QimPtr<TextMenuItem> TextMenuItem::Create(const char* pId, const char* pTextKey, int32_t justification,
                                          BaseWindow* pParent, float height, float width, float labelFraction)
{
    QimPtr<TextMenuItem> row = Make<TextMenuItem>(CLSID_TextMenuItem, pId, pParent, height);
    if (row) row->Initialise(pId, pTextKey, justification, pParent, height, width, labelFraction);
    return Attach(row, pParent);
}

// Measures the text itself and does not use m_fWidth, the width given to the row. Without a font
// of the text kind the result is 0.
float TextMenuItem::GetWidth()
{
    IXBaseResourceDescriptor* font = QimHelp::FindResourceDescriptor("Font");
    // The kind is checked because the descriptor is cast to XTextDescriptor below without a
    // further test.
    if (!font || font->GetKind() != kResourceText) return 0.0f;
    XString shown = g_pTextMan ? g_pTextMan->FindText(m_Text.c_str()) : XString();
    // With no text manager, or when the lookup gives nothing, the key itself is measured.
    if (shown.IsEmpty()) shown = m_Text;
    // The font's width is scaled by the row height: a text measuring 3.5 in a row of height 10
    // gives 35.
    return static_cast<XTextDescriptor*>(font)->GetTextWidth(shown.c_str()) * m_fHeight;
}

void EditMenuItem::InitialiseEdit(const char* pId, const char* pLabelKey, const char* pValueKey, BaseWindow* pParent,
                                  float width, float height, float labelFraction, float valueFraction)
{
    // The label's justification is fixed at 0. Initialise expects height before width, so the two
    // change places in this call.
    Initialise(pId, pLabelKey, 0, pParent, height, width, labelFraction);
    m_Value = pValueKey;
    m_fValueFraction = valueFraction;
}

QimPtr<EditMenuItem> EditMenuItem::Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                          BaseWindow* pParent, float width, float height, float labelFraction,
                                          float valueFraction)
{
    QimPtr<EditMenuItem> row = Make<EditMenuItem>(CLSID_EditMenuItem, pId, pParent, height);
    if (row) row->InitialiseEdit(pId, pLabelKey, pValueKey, pParent, width, height, labelFraction, valueFraction);
    return Attach(row, pParent);
}

// The option array and the watched number are kept as pointers, so both must outlive the row. The
// count is taken on trust and must not exceed the length of the array.
void OptionMenuItem::InitialiseOption(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                      uint32_t count, uint32_t* pWatched, BaseWindow* pParent, uint8_t narrow,
                                      float width, float height, float labelFraction, float valueFraction,
                                      float arrowScale)
{
    // An option row has no value key of its own to pass on; its choices come from the option
    // array.
    InitialiseEdit(pId, pLabelKey, "", pParent, width, height, labelFraction, valueFraction);
    m_ppOptions = ppOptions;
    m_uOptionCount = count;
    m_pWatched = pWatched;
    m_bNarrow = narrow;
    m_fArrowScale = arrowScale;
}

QimPtr<OptionMenuItem> OptionMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                              uint32_t count, uint32_t* pWatched, BaseWindow* pParent, uint8_t narrow,
                                              float width, float height, float labelFraction, float valueFraction,
                                              float arrowScale)
{
    QimPtr<OptionMenuItem> row = Make<OptionMenuItem>(CLSID_OptionMenuItem, pId, pParent, height);
    if (row)
        row->InitialiseOption(pId, pLabelKey, ppOptions, count, pWatched, pParent, narrow, width, height, labelFraction,
                              valueFraction, arrowScale);
    return Attach(row, pParent);
}

QimPtr<JoinGameMenuItem> JoinGameMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                                  uint32_t count, uint32_t* pWatched, BaseWindow* pParent, float width,
                                                  float height, float labelFraction, float valueFraction,
                                                  const QimPtr<FrontEndCallback>& pCallback)
{
    QimPtr<JoinGameMenuItem> row = Make<JoinGameMenuItem>(CLSID_JoinGameMenuItem, pId, pParent, height);
    // Returns early because the row is used directly below; the creators that only pass it on
    // leave the null to Attach.
    if (!row) return nullptr;
    // Always the wide form (narrow is 0) with arrows at scale 1.
    row->InitialiseOption(pId, pLabelKey, ppOptions, count, pWatched, pParent, 0, width, height, labelFraction,
                          valueFraction, 1.0f);
    row->SetCrossCallback(pCallback);
    return Attach(row, pParent);
}

QimPtr<YesNoMenuItem> YesNoMenuItem::Create(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                                            const QimPtr<FrontEndCallback>& pCallback, uint8_t value, float width,
                                            float height)
{
    QimPtr<YesNoMenuItem> row = Make<YesNoMenuItem>(CLSID_YesNoMenuItem, pId, pParent, height);
    if (!row) return nullptr;
    // The label fraction is fixed at 1. This call also adds the main hot spot, so the row ends up
    // with two.
    row->Initialise(pId, pLabelKey, kTextAlignLeftFlag, pParent, height, width, 1.0f);
    row->m_bValue = value;
    // The callback belongs to the switch, not to the main hot spot. The switch is a square of 1.2
    // times the row height: 12 by 12 for a height of 10.
    row->AddHotSpot(kYesNoSwitchHotSpot, false, pCallback, 0.0f, 0.0f, 1.2f * height, 1.2f * height);
    return Attach(row, pParent);
}

QimPtr<MultiTextMenuItem> MultiTextMenuItem::Create(const char* pId, const MultiTextLine* pLines, uint32_t count,
                                                    BaseWindow* pParent, float height, float width, float fraction)
{
    QimPtr<MultiTextMenuItem> row = Make<MultiTextMenuItem>(CLSID_MultiTextMenuItem, pId, pParent, height);
    if (!row) return nullptr;
    // m_Lines holds kMaxLines entries, so lines beyond that are dropped without notice and the
    // stored count matches what was copied.
    row->m_uLineCount = count < kMaxLines ? count : kMaxLines;
    for (uint32_t i = 0; i < row->m_uLineCount; ++i) row->m_Lines[i] = pLines[i];
    row->m_fWidth = width;
    row->m_fFraction = fraction;
    return Attach(row, pParent);
}

QimPtr<VolumeItem> VolumeItem::Create(const char* pId, const char* pLabelKey, float* pWatched, BaseWindow* pParent,
                                      float width)
{
    // The height is fixed at 10 and the caller chooses only the width. The watched float is kept
    // by pointer and must outlive the row.
    QimPtr<VolumeItem> row = Make<VolumeItem>(CLSID_VolumeItem, pId, pParent, 10.0f);
    if (!row) return nullptr;
    row->m_Label = pLabelKey;
    row->m_pWatched = pWatched;
    row->m_fWidth = width;
    return Attach(row, pParent);
}

QimPtr<MeshMenuItem> MeshMenuItem::Create(const char* pId, const char* pLabelKey, const char* const* ppMeshNames,
                                          uint32_t count, uint32_t* pWatched, BaseWindow* pParent, float width,
                                          float height, float arrowScale)
{
    QimPtr<MeshMenuItem> row = Make<MeshMenuItem>(CLSID_MeshMenuItem, pId, pParent, height);
    if (!row) return nullptr;
    row->m_Label = pLabelKey;
    // Only the pointer to the name array is kept, as with the watched index below, so the caller's
    // array and number must live as long as the row.
    row->m_ppMeshNames = ppMeshNames;
    row->m_uMeshCount = count;
    row->m_pWatched = pWatched;
    row->m_fWidth = width;
    row->m_fArrowScale = arrowScale;
    return Attach(row, pParent);
}

QimPtr<RemoveTeamMenuItem> RemoveTeamMenuItem::Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                                      BaseWindow* pParent, const QimPtr<FrontEndCallback>& pCallback,
                                                      int32_t icons, int32_t iconCount, float width, float height,
                                                      float labelFraction, float valueFraction)
{
    QimPtr<RemoveTeamMenuItem> row = Make<RemoveTeamMenuItem>(CLSID_RemoveTeamMenuItem, pId, pParent, height);
    if (!row) return nullptr;
    row->InitialiseEdit(pId, pLabelKey, pValueKey, pParent, width, height, labelFraction, valueFraction);
    row->m_iIcons = icons;
    row->m_iIconCount = iconCount;
    // With icons the button spans the row, otherwise it is a square. For a width of 200 and a
    // height of 10 that is 200 by 12 or 12 by 12. Only icons decides this; iconCount has no part
    // in it.
    row->AddHotSpot(kRemoveTeamButtonHotSpot, false, pCallback, 0.0f, 0.0f, icons ? width : 1.2f * height,
                    1.2f * height);
    return Attach(row, pParent);
}
