// The kinds of menu rows as the scrolled menu makes them, until the rows themselves are built:
// bare rows made by class id under their own names, whose creation functions keep what they
// were given and attach the row to its parent. Text rows have their main hot spot (enabled, as a
// row is once it is drawn, without a callback, the row's size) so that a cross callback makes
// them active, and answer the width of their label's text in the game's "Font" at the row
// height; the others answer 0.
#pragma once
#include "frontend/framework/BaseMenuItem.h"

QIM_DECLARE_GUID(CLSID_TextMenuItem);
QIM_DECLARE_GUID(CLSID_EditMenuItem);
QIM_DECLARE_GUID(CLSID_OptionMenuItem);
QIM_DECLARE_GUID(CLSID_YesNoMenuItem);
QIM_DECLARE_GUID(CLSID_MultiTextMenuItem);
QIM_DECLARE_GUID(CLSID_VolumeItem);
QIM_DECLARE_GUID(CLSID_MeshMenuItem);
QIM_DECLARE_GUID(CLSID_RemoveTeamMenuItem);
QIM_DECLARE_GUID(CLSID_JoinGameMenuItem);

// The yes/no switch and the remove-team button.
constexpr int32_t kYesNoSwitchHotSpot = 5;
constexpr int32_t kRemoveTeamButtonHotSpot = 4;
constexpr int32_t kTextAlignLeftFlag = 0x4;

class TextMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(TextMenuItem)
public:
    static QimPtr<TextMenuItem> Create(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent,
                                       float height, float width, float labelFraction);
    // The label's text (the key's, or the key itself) at the row height.
    float GetWidth() override;

    XString m_Text;
    int32_t m_iJustification = 0;
    float m_fWidth = 0.0f;
    float m_fLabelFraction = 1.0f;

protected:
    // Id, owner, height, key, justification, width, fraction and the main hot spot.
    void Initialise(const char* pId, const char* pTextKey, int32_t justification, BaseWindow* pParent, float height,
                    float width, float labelFraction);
};

class EditMenuItem : public TextMenuItem {
    QIM_DECLARE_CLASS(EditMenuItem)
public:
    static QimPtr<EditMenuItem> Create(const char* pId, const char* pLabelKey, const char* pValueKey, BaseWindow* pParent,
                                       float width, float height, float labelFraction, float valueFraction);

    XString m_Value;
    float m_fValueFraction = 0.0f;

protected:
    void InitialiseEdit(const char* pId, const char* pLabelKey, const char* pValueKey, BaseWindow* pParent, float width,
                        float height, float labelFraction, float valueFraction);
};

class OptionMenuItem : public EditMenuItem {
    QIM_DECLARE_CLASS(OptionMenuItem)
public:
    static QimPtr<OptionMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                         uint32_t count, uint32_t* pWatched, BaseWindow* pParent, uint8_t narrow,
                                         float width, float height, float labelFraction, float valueFraction,
                                         float arrowScale);

    const char* const* m_ppOptions = nullptr;
    uint32_t m_uOptionCount = 0;
    uint32_t* m_pWatched = nullptr;
    uint8_t m_bNarrow = 0;
    float m_fArrowScale = 0.0f;

protected:
    void InitialiseOption(const char* pId, const char* pLabelKey, const char* const* ppOptions, uint32_t count,
                          uint32_t* pWatched, BaseWindow* pParent, uint8_t narrow, float width, float height,
                          float labelFraction, float valueFraction, float arrowScale);
};

// A found network game, stepped like an option row.
class JoinGameMenuItem : public OptionMenuItem {
    QIM_DECLARE_CLASS(JoinGameMenuItem)
public:
    // Keeps the callback as its cross callback.
    static QimPtr<JoinGameMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppOptions,
                                           uint32_t count, uint32_t* pWatched, BaseWindow* pParent, float width,
                                           float height, float labelFraction, float valueFraction,
                                           const QimPtr<FrontEndCallback>& pCallback);
};

class YesNoMenuItem : public TextMenuItem {
    QIM_DECLARE_CLASS(YesNoMenuItem)
public:
    // The callback is the switch's (hot spot 5).
    static QimPtr<YesNoMenuItem> Create(const char* pId, const char* pLabelKey, BaseWindow* pParent,
                                        const QimPtr<FrontEndCallback>& pCallback, uint8_t value, float width,
                                        float height);

    uint8_t m_bValue = 0;
};

// One line of a multi-column row.
struct MultiTextLine {
    XString key;
    int32_t iAlignment = 0;
};

class MultiTextMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(MultiTextMenuItem)
public:
    static constexpr uint32_t kMaxLines = 3;
    // A row holds three lines; the lines past them are left out.
    static QimPtr<MultiTextMenuItem> Create(const char* pId, const MultiTextLine* pLines, uint32_t count,
                                            BaseWindow* pParent, float height, float width, float fraction);

    MultiTextLine m_Lines[kMaxLines];
    uint32_t m_uLineCount = 0;
    float m_fWidth = 0.0f;
    float m_fFraction = 0.0f;
};

class VolumeItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(VolumeItem)
public:
    static QimPtr<VolumeItem> Create(const char* pId, const char* pLabelKey, float* pWatched, BaseWindow* pParent,
                                     float width);

    XString m_Label;
    float* m_pWatched = nullptr;
    float m_fWidth = 0.0f;
};

class MeshMenuItem : public BaseMenuItem {
    QIM_DECLARE_CLASS(MeshMenuItem)
public:
    static QimPtr<MeshMenuItem> Create(const char* pId, const char* pLabelKey, const char* const* ppMeshNames,
                                       uint32_t count, uint32_t* pWatched, BaseWindow* pParent, float width,
                                       float height, float arrowScale);

    XString m_Label;
    const char* const* m_ppMeshNames = nullptr;
    uint32_t m_uMeshCount = 0;
    uint32_t* m_pWatched = nullptr;
    float m_fWidth = 0.0f;
    float m_fArrowScale = 0.0f;
};

class RemoveTeamMenuItem : public EditMenuItem {
    QIM_DECLARE_CLASS(RemoveTeamMenuItem)
public:
    // The callback is the button's (hot spot 4).
    static QimPtr<RemoveTeamMenuItem> Create(const char* pId, const char* pLabelKey, const char* pValueKey,
                                             BaseWindow* pParent, const QimPtr<FrontEndCallback>& pCallback,
                                             int32_t icons, int32_t iconCount, float width, float height,
                                             float labelFraction, float valueFraction);

    int32_t m_iIcons = 0;
    int32_t m_iIconCount = 0;
};
