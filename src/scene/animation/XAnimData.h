// The records clip animation is stored in inside object files: a library's name, the map of
// the attributes it animates and its clips, each clip a list of channels of keys; and the two
// small info records a mesh keeps about its animation. They are data only: playback works on
// XAnimClipLibrary, which reads its own compact form.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/core/text/XString.h"
#include "src/scene/animation/AnimClassTable.h"
#include "src/scene/animation/XAnimClipLibrary.h"

extern const XSubType g_SubType_InfinityType;

class XAnimInfo : public XContainer {
    QIM_DECLARE_CONTAINER(XAnimInfo)
public:
    XAnimInfo() = default;

    bool GetHasAnimatedAlpha() const { return m_bHasAnimatedAlpha; }
    void SetHasAnimatedAlpha(bool v) { m_bHasAnimatedAlpha = v; }
    bool GetHasAnimatedColor() const { return m_bHasAnimatedColor; }
    void SetHasAnimatedColor(bool v) { m_bHasAnimatedColor = v; }

private:
    bool m_bHasAnimatedAlpha = false;
    bool m_bHasAnimatedColor = false;
};

class XExpandedAnimInfo : public XContainer {
    QIM_DECLARE_CONTAINER(XExpandedAnimInfo)
public:
    XExpandedAnimInfo() = default;

    // Bit 0 animated colour, bit 1 animated alpha, bit 2 animated textures.
    uint32_t GetFlags() const { return m_uFlags; }
    void SetFlags(uint32_t v) { m_uFlags = v; }

private:
    uint32_t m_uFlags = 0;
};

// One entry per animated attribute; the four arrays run in parallel.
class XAttributeMap : public XContainer {
    QIM_DECLARE_CONTAINER(XAttributeMap)
public:
    XAttributeMap() = default;

    XMFArray<XString>& GetNodePath() { return m_NodePath; }
    XMFArray<uint8_t>& GetField() { return m_Field; }
    XMFArray<uint8_t>& GetSubEntry() { return m_SubEntry; }
    XMFArray<uint16_t>& GetFlags() { return m_Flags; }

private:
    XMFArray<XString> m_NodePath;
    XMFArray<uint8_t> m_Field;
    XMFArray<uint8_t> m_SubEntry;
    XMFArray<uint16_t> m_Flags;
};

class XAnimChannel : public XContainer {
    QIM_DECLARE_CONTAINER(XAnimChannel)
public:
    XAnimChannel() = default;

    bool GetMustContribute() const { return m_bMustContribute; }
    void SetMustContribute(bool v) { m_bMustContribute = v; }
    bool GetIsWeighted() const { return m_bIsWeighted; }
    void SetIsWeighted(bool v) { m_bIsWeighted = v; }
    bool GetIsStatic() const { return m_bIsStatic; }
    void SetIsStatic(bool v) { m_bIsStatic = v; }
    bool GetIsLinear() const { return m_bIsLinear; }
    void SetIsLinear(bool v) { m_bIsLinear = v; }
    InfinityType GetPreInfinity() const { return m_PreInfinity; }
    void SetPreInfinity(InfinityType v) { m_PreInfinity = v; }
    InfinityType GetPostInfinity() const { return m_PostInfinity; }
    void SetPostInfinity(InfinityType v) { m_PostInfinity = v; }
    XMFArray<float>& GetKeyArray() { return m_KeyArray; }

private:
    bool m_bMustContribute = false;
    bool m_bIsWeighted = false;
    bool m_bIsStatic = false;
    bool m_bIsLinear = false;
    InfinityType m_PreInfinity = kInfinityConstant;
    InfinityType m_PostInfinity = kInfinityConstant;
    XMFArray<float> m_KeyArray;
};

class XAnimClip : public XContainer {
    QIM_DECLARE_CONTAINER(XAnimClip)
public:
    XAnimClip() = default;

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    // Seconds of clip time.
    float GetDuration() const { return m_fDuration; }
    void SetDuration(float v) { m_fDuration = v; }
    XMFArray<XAnimChannel*>& GetAnimChannels() { return m_AnimChannels; }

private:
    XString m_Name;
    float m_fDuration = 0.0f;
    XMFArray<XAnimChannel*> m_AnimChannels;
};

class XAnimClipLibraryData : public XContainer {
    QIM_DECLARE_CONTAINER(XAnimClipLibraryData)
public:
    XAnimClipLibraryData() = default;
    ~XAnimClipLibraryData();

    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    // Counted; may be null.
    XAttributeMap* GetAttributeMap() const { return m_pAttributeMap; }
    void SetAttributeMap(XAttributeMap* p);
    XMFArray<XAnimClip*>& GetAnimClips() { return m_AnimClips; }

private:
    XString m_Name;
    XAttributeMap* m_pAttributeMap = nullptr;
    XMFArray<XAnimClip*> m_AnimClips;
};
