/*
 * Builds and switches a small tree of log streams. Context streams add a prefix and write to a
 * channel or straight to the debug output; each channel fans out to a discarding stream and, when
 * its mask bit is set, to a time-stamping one. StartLogging builds the tree from the outputs up
 * and StopLogging takes it down whole, so pointers from GetLogContextStream last only until then.
 * All state sits in g_log.
 */
#include "src/core/storage/XLog.h"

#include "src/core/storage/QimClock.h"
#include "src/core/storage/XEventLog.h"
#include "src/core/text/XDebugOutStream.h"
#include "src/core/text/XMultiStream.h"
#include "src/core/text/XNullStream.h"
#include "src/core/text/XPrefixStream.h"

namespace {

constexpr uint32_t kChannels = 3;  // message, warning, error
constexpr uint32_t kDiscard = 0;   // output 0: StaticNullStream
constexpr uint32_t kTimed = 1;     // output 1: the time stream over the debug output

// One group of the log: three channels, each a multi stream holding exactly the outputs
// whose enable flags are set, the discarding output first.
class XLogGroup {
public:
    // Keeps a bare pointer. Output 0 must be set before CreateChannels, which adds it to every
    // channel.
    void SetOutput(uint32_t output, IXSequentialStream* pStream) { m_apOutputs[output] = pStream; }
    void Enable(uint32_t channel, uint32_t output, bool enable) { m_abEnabled[channel][output] = enable; }
    XMultiStream* GetChannel(uint32_t channel) const { return m_apChannels[channel]; }

    bool CreateChannels()
    {
        for (uint32_t c = 0; c < kChannels; ++c) {
            XMultiStream* channel = QimNewObject<XMultiStream>();
            // Channels already built stay in place on failure; Release clears them.
            if (!channel) return false;
            channel->AddRef();
            if (m_apChannels[c]) m_apChannels[c]->Release();
            m_apChannels[c] = channel;
            if (QIM_FAILED(channel->AddStream(m_apOutputs[kDiscard]))) return false;
            m_abEnabled[c][kDiscard] = true;
        }
        return true;
    }

    void RebuildChannel(uint32_t channel)
    {
        XMultiStream* multi = m_apChannels[channel];
        // The multi stream is emptied and refilled rather than replaced, so context streams that
        // write to it stay valid when the mask changes.
        multi->RemoveAll();
        for (uint32_t o = 0; o < 2; ++o)
            if (m_abEnabled[channel][o]) multi->AddStream(m_apOutputs[o]);
    }

    // Also serves a half-built group, whose unfilled channel slots are still null. The outputs are
    // only forgotten, as the group took no reference to them.
    void Release()
    {
        for (XMultiStream*& channel : m_apChannels) {
            if (channel) channel->Release();
            channel = nullptr;
        }
        for (IXSequentialStream*& output : m_apOutputs) output = nullptr;
        for (auto& flags : m_abEnabled) flags[kDiscard] = flags[kTimed] = false;
    }

private:
    XMultiStream* m_apChannels[kChannels] = {};
    bool m_abEnabled[kChannels][2] = {};
    IXSequentialStream* m_apOutputs[2] = {};  // held through the log's own references
};

// Building and teardown leave uMask alone, so a mask survives a stop and applies again at the next
// start.
struct LogState {
    XLogGroup groups[2];
    XEventLogStream* apContext[2][4] = {};
    XNullStream* pNull = nullptr;
    XDebugOutStream* pDebugOut = nullptr;  // also the time stream's target
    XTimeStream* pTime = nullptr;
    uint16_t uLogEventId = 0;
    bool bReady = false;
    bool bStarted = false;
    uint32_t uMask = kLogMaskAll;
};
LogState g_log;

struct MaskRow {
    uint32_t bit;
    XLogGroupId group;
    uint32_t channel;
};
// The two groups order their bits differently: game has warnings (2) before errors (4), engine has
// errors (16) before warnings (32). A table is therefore used instead of a shift; mask 16 leaves
// just engine channel 2 on the timed output.
constexpr MaskRow kMaskRows[] = {
    {kLogEngineMessages, kLogGroupEngine, 0}, {kLogEngineErrors, kLogGroupEngine, 2},
    {kLogEngineWarnings, kLogGroupEngine, 1}, {kLogGameMessages, kLogGroupGame, 0},
    {kLogGameErrors, kLogGroupGame, 2},       {kLogGameWarnings, kLogGroupGame, 1},
};

struct ContextRecipe {
    int channel;  // -1: straight into the debug output
    const char* pPrefix;
};
// Rows follow XLogGroupId and columns XLogStreamKind. The debug kind has no channel, so kind 2
// (warning) maps to channel 1 and kind 3 (error) to channel 2.
constexpr ContextRecipe kContexts[2][4] = {
    {{0, ""}, {-1, ""}, {1, "***Warning : "}, {2, "***Error   : "}},
    {{0, "+ "}, {-1, "> "}, {1, "! "}, {2, "* "}},
};

void ApplyMask()
{
    for (const MaskRow& row : kMaskRows) {
        // Enable only records the flag; the streams change when RebuildChannel runs.
        g_log.groups[row.group].Enable(row.channel, kTimed, (g_log.uMask & row.bit) != 0);
        g_log.groups[row.group].RebuildChannel(row.channel);
    }
}

// Stops at the first failure and leaves what it built to DestroyLogStreams. The order matters: the
// time stream needs the debug output, the channels need the outputs, and the context streams need
// the channels.
bool CreateLogStreams()
{
    g_log.pNull = QimNewObject<XNullStream>();
    if (g_log.pNull) g_log.pNull->AddRef();
    g_log.pDebugOut = QimNewObject<XDebugOutStream>();
    if (!g_log.pNull || !g_log.pDebugOut) return false;
    g_log.pDebugOut->AddRef();
    g_log.pTime = XTimeStream::Create(g_log.pDebugOut, &GetMillisecondsUnsigned);
    if (!g_log.pTime) return false;
    g_log.uLogEventId = XEventLog::InternName("Qim.Log");
    for (XLogGroup& group : g_log.groups) {
        group.SetOutput(kDiscard, StaticNullStream::GetInstance());
        group.SetOutput(kTimed, g_log.pTime);
        if (!group.CreateChannels()) return false;
        // Only the message channel gets the timed output here; StartLogging then sets all the
        // channels from the mask.
        group.Enable(0, kTimed, true);
        group.RebuildChannel(0);
    }
    for (uint32_t g = 0; g < 2; ++g) {
        for (uint32_t k = 0; k < 4; ++k) {
            const ContextRecipe& recipe = kContexts[g][k];
            IXSequentialStream* target = recipe.channel < 0 ? static_cast<IXSequentialStream*>(g_log.pDebugOut)
                                                            : g_log.groups[g].GetChannel(recipe.channel);
            XEventLogStream* stream = XEventLogStream::Create(target);
            if (!stream) return false;
            stream->SetPrefix(recipe.pPrefix);
            g_log.apContext[g][k] = stream;
        }
    }
    return true;
}

// Goes from the writers down to the outputs, so no stream outlives what it writes to. Each pointer
// is cleared so that a second call does not release the same object again.
void DestroyLogStreams()
{
    for (auto& group : g_log.apContext) {
        for (XEventLogStream*& stream : group) {
            XEventLogStream::Destroy(stream);
            stream = nullptr;
        }
    }
    for (XLogGroup& group : g_log.groups) group.Release();
    XTimeStream::Destroy(g_log.pTime);
    g_log.pTime = nullptr;
    if (g_log.pNull) g_log.pNull->Release();
    g_log.pNull = nullptr;
    if (g_log.pDebugOut) g_log.pDebugOut->Release();
    g_log.pDebugOut = nullptr;
}

}  // namespace

HRESULT StartLogging()
{
    if (g_log.bStarted) return S_OK;
    if (!CreateLogStreams()) {
        DestroyLogStreams();
        return E_FAIL;
    }
    g_log.bStarted = true;
    g_log.bReady = true;
    // Passes the stored mask back in to apply it. bReady must already be true, or SetLogMask would
    // only store the value.
    SetLogMask(g_log.uMask);
    return S_OK;
}

HRESULT StopLogging()
{
    DestroyLogStreams();
    g_log.bReady = false;
    g_log.bStarted = false;
    return S_OK;
}

bool IsLoggingReady() { return g_log.bReady; }

void SetLogMask(uint32_t mask)
{
    g_log.uMask = mask;
    // Before the start there are no channels to rebuild, so the mask is just remembered.
    if (g_log.bReady) ApplyMask();
}

uint32_t GetLogMask() { return g_log.uMask; }

XEventLogStream* GetLogContextStream(XLogGroupId group, XLogStreamKind kind)
{
    // Both enums are unsigned, so these upper bounds are enough to keep the indexes inside
    // apContext.
    if (!g_log.bReady || group > kLogGroupEngine || kind > kLogError) return nullptr;
    return g_log.apContext[group][kind];
}

// 0 until logging first starts; StopLogging does not reset it.
uint16_t GetLogEventId() { return g_log.uLogEventId; }
