// The line-prefixing streams of the log. Each writes a prefix to its target before the first
// byte of every line: XPrefixStream a fixed prefix string, XTimeStream the time from its clock
// as "%7d | ". Both start at the start of a line.
//
// These streams are counted but never freed by Release: a prefix stream's own text part holds
// a reference to the stream itself. Their owners end them with Destroy.
#pragma once
#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XString.h"
#include "src/core/text/XTextStream.h"

// Ends a line-prefixing stream of exactly class C, whatever its count.
template <class C>
void QimDestroyLineStream(C* p)
{
    if (!p) return;
    QimDestroyHeapObject(C::GetClassObject(), p, [](QimObjectBase* b) {
        C* c = static_cast<C*>(b);
        c->C::~C();  // the stream is exactly a C
        QimFree(c);
    });
}

class XTimeStream : public QimObject<IXSequentialStream, QIM::OnHeapNoDestroy> {
    QIM_DECLARE_CLASS(XTimeStream)
public:
    using Clock = uint32_t (*)();  // milliseconds
    static constexpr uint32_t kPrefixBufferSize = 136;

    // A time stream over the target (counted) that reads the given clock; null for a null
    // target or clock, or without memory.
    static XTimeStream* Create(IXSequentialStream* pTarget, Clock pfnClock);
    static void Destroy(XTimeStream* p) { QimDestroyLineStream(p); }

    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    bool IsAtLineStart() const { return m_bAtLineStart != 0; }

private:
    QimPtr<IXSequentialStream> m_pTarget;
    Clock m_pfnClock = nullptr;
    uint8_t m_bAtLineStart = 1;
};

class XPrefixStream : public QimObject<IXSequentialStream, QIM::OnHeapNoDestroy>, public XTextStream {
    QIM_DECLARE_CLASS(XPrefixStream)
public:
    // A prefix stream over the target (counted), its text part writing into the stream itself;
    // null for a null target or without memory.
    static XPrefixStream* Create(IXSequentialStream* pTarget);
    static void Destroy(XPrefixStream* p) { QimDestroyLineStream(p); }

    XPrefixStream() { SetTarget(this); }  // once the stream's own table is in place

    void SetPrefix(const XString& prefix) { m_prefix = prefix; }
    const XString& GetPrefix() const { return m_prefix; }
    void SetTargetStream(IXSequentialStream* pTarget) { m_pTarget = pTarget; }
    IXSequentialStream* GetTargetStream() const { return m_pTarget; }
    bool IsAtLineStart() const { return m_bAtLineStart != 0; }

    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;

protected:
    // Builds a stream of class C over the target.
    template <class C>
    static C* CreateAs(IXSequentialStream* pTarget)
    {
        if (!pTarget) return nullptr;
        C* p = QimNewObject<C>();
        if (p) p->m_pTarget = pTarget;
        return p;
    }

private:
    QimPtr<IXSequentialStream> m_pTarget;
    XString m_prefix;
    uint8_t m_bAtLineStart = 1;
};

// The prefix stream of a log channel.
class XLogStream : public XPrefixStream {
    QIM_DECLARE_CLASS(XLogStream)
public:
    static XLogStream* Create(IXSequentialStream* pTarget) { return CreateAs<XLogStream>(pTarget); }
    static void Destroy(XLogStream* p) { QimDestroyLineStream(p); }
};

// The log stream of the event log.
class XEventLogStream : public XLogStream {
    QIM_DECLARE_CLASS(XEventLogStream)
public:
    static XEventLogStream* Create(IXSequentialStream* pTarget) { return CreateAs<XEventLogStream>(pTarget); }
    static void Destroy(XEventLogStream* p) { QimDestroyLineStream(p); }
};
