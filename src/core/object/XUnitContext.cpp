/*
 * Gives each unit its own prefixing streams, which write into static forwarders shared by all
 * units of the same group and kind. A forwarder passes the text to whatever stream the log has at
 * that moment and keeps no pointer to it. Start and Stop create and destroy only the prefixing
 * streams.
 */
#include "src/core/object/XUnitContext.h"

#include "src/core/text/XPrefixStream.h"

namespace {

// Forwards to the current context stream of one group and kind. Static: not counted.
class ContextTarget final : public IXSequentialStream {
public:
    constexpr ContextTarget(XLogGroupId group, XLogStreamKind kind) : m_group(group), m_kind(kind) {}
    HRESULT QueryInterface(const GUID& riid, void** ppOut) override
    {
        if (!ppOut) return E_POINTER;
        *ppOut = (riid == IID_IUnknown || riid == IID_IXSequentialStream) ? this : nullptr;
        return *ppOut ? S_OK : E_NOINTERFACE;
    }
    uint16_t AddRef() override { return 1; }
    uint16_t Release() override { return 1; }
    HRESULT Read(void*, uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override
    {
        if (XEventLogStream* target = GetLogContextStream(m_group, m_kind))
            return target->Write(pBuffer, length, pCount);
        // Reports the full length, so a dropped line looks like a complete write to the caller.
        if (pCount) *pCount = length;
        return S_OK;
    }

private:
    XLogGroupId m_group;
    XLogStreamKind m_kind;
};

// Start indexes this table by group and kind, so rows and columns must follow the enumerators'
// values.
constinit ContextTarget s_targets[2][4] = {
    {{kLogGroupGame, kLogMessage},
     {kLogGroupGame, kLogDebug},
     {kLogGroupGame, kLogWarning},
     {kLogGroupGame, kLogError}},
    {{kLogGroupEngine, kLogMessage},
     {kLogGroupEngine, kLogDebug},
     {kLogGroupEngine, kLogWarning},
     {kLogGroupEngine, kLogError}},
};

}  // namespace

void XUnitContext::Start(XUnitInfo* pUnit)
{
    // A unit whose hook failed is started again without a stop between, and its earlier streams
    // must go first.
    Stop(pUnit);
    XLogGroupId group = pUnit->bEngineLog ? kLogGroupEngine : kLogGroupGame;
    XString prefix;
    prefix.Format("%-10s | ", pUnit->pName);
    for (uint32_t kind = kLogMessage; kind <= kLogError; ++kind) {
        XEventLogStream* stream = XEventLogStream::Create(&s_targets[group][kind]);
        if (stream) stream->SetPrefix(prefix);
        m_apStreams[kind] = stream;
    }
}

void XUnitContext::Stop(XUnitInfo*)
{
    // Taken by reference, so the null reaches the member and GetStream cannot return a destroyed
    // stream.
    for (XEventLogStream*& stream : m_apStreams) {
        XEventLogStream::Destroy(stream);
        stream = nullptr;
    }
}
