// The game's tuning values and the front end's layout texts: the 73 texts of the tuning
// archive, loaded into memory slots and parsed on request. A caller registers the keys it
// wants, each with a typed destination array, then parses one slot: every "Key = value" line
// fills the next element of its key's destination.
#pragma once
#include "game/framework/TuningArchive.h"
#include "src/app/TaskKinds.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_ParserMan);

class ParserMan : public Service {
    QIM_DECLARE_CLASS(ParserMan)
public:
    static constexpr uint32_t kMaxKeys = 44;
    static constexpr const char* kArchiveName = "common:/AllTxtFiles.bin";

    enum KeyKind : uint32_t { kInt = 0, kFlag = 1, kFloat = 2, kString = 3 };
    struct ParserKey {
        KeyKind eKind;
        XString strMatch;  // the name, then " = "
        void* pDest;
        uint32_t nCount;
        uint32_t nNext;
    };

    ParserMan();
    ~ParserMan();

    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    HRESULT HandleMessage(Message* pMessage) override;

    HRESULT Reload() { return LoadAllFiles(); }
    // Reads the archive into the slots. E_FAIL, with every slot empty and one log line, when
    // it is missing or too short for its own table; S_FALSE when some slots were bad (they
    // stay empty).
    HRESULT LoadAllFiles();
    // E_FAIL for a 45th key (before a parse forgets them) or a missing name or destination.
    HRESULT AddIntKey(const char* pName, int32_t* pDest, uint32_t count);
    HRESULT AddFlagKey(const char* pName, void* pDest, uint32_t count);
    HRESULT AddFloatKey(const char* pName, float* pDest, uint32_t count);
    HRESULT AddStringKey(const char* pName, XString* pDest, uint32_t count);
    // 1 when the slot held a file (then the keys are filled), 0 otherwise; the keys are
    // forgotten either way. Occurrences past a destination's count are counted and logged,
    // never stored.
    uint32_t ParseFile(uint32_t index);
    int32_t GetFileIndex(const char* pName) const { return FindTuningFile(pName); }
    // Null and 0 for an empty slot or an index outside the table.
    const char* GetFileData(uint32_t index) const;
    uint32_t GetFileSize(uint32_t index) const;
    uint32_t GetKeyCount() const { return m_nKeys; }
    // Occurrences the last parse found no room for.
    uint32_t GetDroppedValueCount() const { return m_nDropped; }

private:
    HRESULT AddKey(KeyKind kind, const char* pName, void* pDest, uint32_t count);
    void Init();
    void UnloadAll();

    uint32_t m_uFileLoaded[kTuningFileCount];
    uint32_t m_uFileSize[kTuningFileCount];
    uint32_t m_nKeys = 0;
    char* m_pFileData[kTuningFileCount];
    ParserKey m_Keys[kMaxKeys];
    uint32_t m_nDropped = 0;
};

// The one tuning-file service (null while none lives).
extern ParserMan* g_pParserMan;
