// Two data classes that use every field shape: a base with scalars, a string, a container
// reference, a vector, a transient field and an obsolete one; a derived class with an enum, a
// colour, a pointer and one array of each kind.
#pragma once
#include "src/core/serial/XContainer.h"

QIM_DECLARE_GUID(CLSID_TestCtrBase);
QIM_DECLARE_GUID(CLSID_TestCtrDerived);
QIM_DECLARE_GUID(CLSID_TestCtrOther);
QIM_DECLARE_GUID(CLSID_TestCtrVersioned);

extern const XSubType g_SubType_TestMode;

enum TestMode : uint32_t { kTestModeStatic, kTestModeDynamic, kTestModeFrozen };

class TestCtrBase : public XContainer {
    QIM_DECLARE_CONTAINER(TestCtrBase)
public:
    TestCtrBase() = default;
    ~TestCtrBase();

    bool GetVisible() const { return m_bVisible; }
    void SetVisible(bool v) { m_bVisible = v; }
    uint8_t GetLevel() const { return m_uLevel; }
    void SetLevel(uint8_t v) { m_uLevel = v; }
    int32_t GetScore() const { return m_iScore; }
    void SetScore(int32_t v) { m_iScore = v; }
    float GetWeight() const { return m_fWeight; }
    void SetWeight(float v) { m_fWeight = v; }
    const XString& GetName() const { return m_Name; }
    void SetName(const XString& v) { m_Name = v; }
    TestCtrBase* GetLink() const { return m_pLink; }
    void SetLink(TestCtrBase* p);  // keeps its own reference
    const XMath::XVector3f& GetPosition() const { return m_Position; }
    void SetPosition(const XMath::XVector3f& v) { m_Position = v; }
    uint32_t GetHandle() const { return m_uHandle; }
    void SetHandle(uint32_t v) { m_uHandle = v; }

private:
    bool m_bVisible = true;
    uint8_t m_uLevel = 7;
    int32_t m_iScore = -5;
    float m_fWeight = 1.5f;
    XString m_Name;
    TestCtrBase* m_pLink = nullptr;
    XMath::XVector3f m_Position = {0, 0, -1};
    uint32_t m_uHandle = 0;  // transient
};

class TestCtrDerived : public TestCtrBase {
    QIM_DECLARE_CONTAINER(TestCtrDerived)
public:
    TestMode GetMode() const { return m_mode; }
    void SetMode(TestMode v) { m_mode = v; }
    XMath::XColor4ub GetTint() const { return m_Tint; }
    void SetTint(XMath::XColor4ub v) { m_Tint = v; }
    void* GetCookie() const { return m_pCookie; }
    void SetCookie(void* p) { m_pCookie = p; }

    XMFArray<uint16_t> m_Indices;
    XMFArray<uint8_t> m_Data;
    XMFArray<TestCtrBase*> m_Children;
    XMFArray<IUnknown*> m_Parts;
    XMFArray<XString> m_Names;

private:
    TestMode m_mode = kTestModeDynamic;
    XMath::XColor4ub m_Tint = {255, 255, 255, 255};
    void* m_pCookie = nullptr;
};

// Derives from XContainer beside the others.
class TestCtrOther : public XContainer {
    QIM_DECLARE_CONTAINER(TestCtrOther)
};

// Version 3; "Extra" came with it.
class TestCtrVersioned : public XContainer {
    QIM_DECLARE_CONTAINER(TestCtrVersioned)
public:
    int32_t GetExtra() const { return m_iExtra; }
    void SetExtra(int32_t v) { m_iExtra = v; }

private:
    int32_t m_iExtra = 11;
};

void QueueTestContainerClasses();
