// A stream for tests: reads come from a byte string (optionally failing from a position on),
// writes are recorded one piece per call (optionally failing at a given call).
#pragma once
#include <string>
#include <vector>

#include "src/core/object/QimClass.h"
#include "src/core/text/IXStream.h"

class ScriptedStream : public QimObject<IXStream, QIM::OnHeap> {
    QIM_DECLARE_CLASS(ScriptedStream)
public:
    static ScriptedStream* Create(std::string data = {}) 
    {
        ScriptedStream* p = QimNewObject<ScriptedStream>();
        p->data = std::move(data);
        return p;
    }

    HRESULT Read(void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Write(const void* pBuffer, uint32_t length, uint32_t* pCount) override;
    HRESULT Seek(int32_t offset, uint32_t origin, uint32_t* pOld) override;
    HRESULT SetSize(uint32_t size) override;
    HRESULT Stat(XStreamStat* pStat) override;

    std::string Written() const;

    std::string data;
    uint32_t position = 0;
    uint32_t failReadsFrom = 0xFFFFFFFFu;  // reads stop here with E_FAIL
    int failWriteNumber = -1;               // this write (0 = the first) fails with E_FAIL
    std::vector<std::string> writes;
    int reads = 0;
    int seeks = 0;
};
