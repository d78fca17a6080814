// Indirection containers (not nodes): a selector that leads an action on to one of its
// choices, and a reference that stands for a resource by name.
#pragma once
#include "src/core/serial/XContainer.h"
#include "src/scene/SceneClassIds.h"

// An action goes on to Choices[CurrentChoice], or nowhere when CurrentChoice is not below the
// number of choices.
class XContainerSelector : public XContainer {
    QIM_DECLARE_CONTAINER(XContainerSelector)
public:
    XContainerSelector() = default;

    uint32_t GetCurrentChoice() const { return m_uCurrentChoice; }
    void SetCurrentChoice(uint32_t choice) { m_uCurrentChoice = choice; }
    const XMFArray<XContainer*>& GetChoices() const { return m_Choices; }
    XMFArray<XContainer*>& GetChoices() { return m_Choices; }

private:
    uint32_t m_uCurrentChoice = 0;
    XMFArray<XContainer*> m_Choices;
};

// ResourceName names the resource; ResolvedTarget, set only through its setter and its field
// (loading, cloning), is where an action goes on. Nothing resolves the name by itself.
class XExternalReference : public XContainer {
    QIM_DECLARE_CONTAINER(XExternalReference)
public:
    XExternalReference() = default;
    ~XExternalReference();

    // Writes itself with a null ResolvedTarget, so that the referenced graph never lands in the
    // same file; the object is unchanged afterwards. 0.
    HRESULT Write(IXObjectOutputStream* pStream) override;

    const XString& GetResourceName() const { return m_ResourceName; }
    void SetResourceName(const XString& name) { m_ResourceName = name; }
    XContainer* GetResolvedTarget() const { return m_pResolvedTarget; }
    void SetResolvedTarget(XContainer* pTarget);  // counted

private:
    XString m_ResourceName;
    XContainer* m_pResolvedTarget = nullptr;
};
