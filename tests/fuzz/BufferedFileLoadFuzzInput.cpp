/*
 * Loads one temporary file twice with the binary reader, once straight from the file and once
 * through a read buffer, and requires both results, written back as bytes, to match. The XML
 * reader then takes the same file through the buffer, where only the checks inside the load apply.
 * The game folder and debug output are process-wide settings, so they are swapped for the run and
 * put back at the end.
 */
#include "tests/fuzz/BufferedFileLoadFuzzInput.h"

#include <string>

#include "src/core/object/QimDebug.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/XBufferedStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/xml/XXmlObjectIn.h"
#include "tests/fuzz/FuzzTempFile.h"
#include "tests/fuzz/ObjectLoadFuzzInput.h"

namespace {

// Copies the written bytes into a string, so results can be compared after their streams and
// graphs are gone.
std::string Written(IXSerializable* pRoot)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    FuzzRequire(stream && writer);
    writer->SetStream(stream);
    FuzzRequire(writer->WriteObject(pRoot, nullptr) == S_OK);
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    return std::string(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
}

// Reads the file with the reader, straight from the file or through a read buffer; the
// graph's file as the binary writer makes it ("!" after a failure).
std::string Load(IXObjectInputStream* pReader, bool buffered)
{
    XFile file;
    FuzzRequire(file.Open(FuzzTempFileName(), kStorageRead) == S_OK);
    QimPtr<XBufferedStream> buffer = QimNewObject<XBufferedStream>();
    FuzzRequire(buffer);
    buffer->SetStream(&file);
    FuzzGraphHook hook;
    pReader->SetStream(buffered ? static_cast<IXStream*>(buffer) : &file);
    pReader->SetInputHook(&hook);
    QimPtr<IXSerializable> root;
    HRESULT hr = pReader->ReadObject(root.Receive(), nullptr);
    // The reader belongs to the caller and outlives the local file and buffer, so it must let go
    // of the stream here.
    pReader->SetStream(nullptr);
    FuzzRequire(QIM_SUCCEEDED(hr) || !root);
    // Keeps three outcomes apart: "!" for a failed load, an empty string for success without a
    // root, otherwise the rewritten file.
    std::string result = QIM_FAILED(hr) ? "!" : root ? Written(root) : std::string();
    root = nullptr;
    buffer = nullptr;
    file.Close();
    return result;
}

}  // namespace

void RunBufferedFileLoadFuzzInput(const uint8_t* pData, size_t size)
{
    WriteFuzzTempFile(pData, size);
    std::string game = GetGameFolder();
    bool debugOutput = IsDebugOutputEnabled();
    SetGameFolder(FuzzTempFolder());
    SetDebugOutputEnabled(false);  // no "Opening" line per input
    uint32_t before = FuzzLiveObjects();
    {
        QimPtr<IXObjectInputStream> direct = CreateBinaryObjectIn(), buffered = CreateBinaryObjectIn();
        FuzzRequire(direct && buffered);
        FuzzRequire(Load(direct, false) == Load(buffered, true));
        QimPtr<XXmlObjectIn> xml = QimNewObject<XXmlObjectIn>();
        FuzzRequire(xml);
        Load(xml, true);
    }
    FuzzRequire(FuzzLiveObjects() == before);
    SetDebugOutputEnabled(debugOutput);
    SetGameFolder(game);
}
