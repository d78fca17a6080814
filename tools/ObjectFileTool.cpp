/*
 * Carries out the qimobj commands and turns object graphs into bytes for other callers.
 * RunObjectFileTool opens the storage to the whole file system, then RunCommand picks the command.
 * ReadFile takes the input whole into memory, the work is done there, and WriteFile runs only once
 * a result is complete. The form of an input is judged by its content, the form of an output by
 * its name. A step that fails fills a Failure and returns false, which RunCommand turns into the
 * report and the exit code. The queue functions supply the classes and belong before a load or a
 * write.
 */
#include "tools/ObjectFileTool.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/GameDataClasses.h"
#include "game/world/landscape/LandscapeModule.h"
#include "game/world/liquids/XCustomDraw.h"
#include "src/app/AppModule.h"
#include "src/app/sound/XSoundModule.h"
#include "src/core/math/XMathModule.h"
#include "src/core/object/QimCoreModule.h"
#include "src/core/object/QimDebug.h"
#include "src/core/serial/ObjectFileLoading.h"
#include "src/core/serial/XBinaryObjectIn.h"
#include "src/core/serial/XBinaryObjectOut.h"
#include "src/core/serial/XCtrModule.h"
#include "src/core/serial/XObjectGraphKeeper.h"
#include "src/core/storage/XFile.h"
#include "src/core/storage/XFileFolders.h"
#include "src/core/text/IXStream.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/xml/XXmlModule.h"
#include "src/xml/XXmlObjectIn.h"
#include "src/xml/XXmlObjectOut.h"
#include "src/zip/XZipArchive.h"
#include "src/zip/XZipManager.h"
#include "src/zip/XZipModule.h"
#include "tools/ObjectTextPrinter.h"

namespace {

const char kUsage[] =
    "usage: qimobj convert IN OUT | print FILE | list ARCHIVE | extract ARCHIVE MEMBER OUT\n"
    "  convert: OUT ending in .xml is written as XML, any other name as a binary object file\n";

// A failure for the one-line report: the file and what went wrong.
struct Failure {
    // The path as the user typed it, not the absolute one. It is the input or the output,
    // whichever the failing step was about; a fault in an archive member names the archive here
    // and the member in the other field.
    std::string file;
    // Printed straight after the path and a colon, so it is a phrase without a capital or a line
    // end.
    std::string what;
};

// Puts a result code into words, with the number after them because many codes share the last,
// general wording.
std::string Describe(HRESULT hr)
{
    // "0x", eight hex digits and the terminator take 11 of the 16 characters.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<uint32_t>(hr));
    const char* text = hr == E_NOTIMPL           ? "not supported"
                       : hr == E_INVALIDARG      ? "invalid argument"
                       : hr == E_POINTER         ? "missing argument"
                       : hr == kStreamEndOfData  ? "ends too early"
                       : hr == kStreamOpenFailed ? "cannot be opened"
                                                 : "malformed or unreadable";
    return std::string(text) + " (" + code + ")";
}

// The largest input the tool reads: object files and archives of the game are far smaller,
// and a device or a runaway file must not take all memory.
constexpr uint32_t kMaxInputBytes = 64u << 20;

// Reads the file through the default storage, which the tool lets serve the whole file
// system for reading (see RunObjectFileTool).
bool ReadFile(const std::string& path, std::string* pBytes, Failure* pFailure)
{
    // With an error code argument the filesystem calls do not throw.
    std::error_code ignored;
    // The game folder is "/" while a command runs, so a name relative to the working directory
    // must be made absolute before the storage gets it.
    std::string absolute = std::filesystem::absolute(path, ignored).string();
    XFile file;
    HRESULT hr = file.Open(absolute.c_str(), kStorageRead);
    // The folder test only chooses the wording. If the path cannot be examined, the test gives
    // false and the report is "cannot be opened".
    if (QIM_FAILED(hr)) {
        *pFailure = {path, std::filesystem::is_directory(path, ignored) ? "is a folder, not a file" : "cannot be opened"};
        return false;
    }
    pBytes->clear();
    char buffer[65536];
    for (;;) {
        uint32_t got = 0;
        hr = file.Read(buffer, sizeof buffer, &got);
        // Tested before appending, so the text never grows past the limit. A file of exactly 64 MB
        // still passes, and the later casts of the size to uint32_t lose nothing.
        if (pBytes->size() + got > kMaxInputBytes) {
            *pFailure = {path, "is larger than the " + std::to_string(kMaxInputBytes >> 20) + " MB the tool reads"};
            return false;
        }
        // Appended before the result code is looked at, so bytes that arrive together with the
        // end-of-data code are kept.
        pBytes->append(buffer, got);
        if (hr == kStreamEndOfData) return true;
        if (QIM_FAILED(hr)) {
            *pFailure = {path, "cannot be read"};
            return false;
        }
    }
}

// Replaces an existing file. With n = 0 it leaves an empty one.
bool WriteFile(const std::string& path, const void* pBytes, size_t n, Failure* pFailure)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(pBytes), static_cast<std::streamsize>(n));
    // Closing flushes what is still buffered, so the test below also sees an error that shows up
    // only then.
    out.close();
    if (!out) *pFailure = {path, "cannot be written"};
    return static_cast<bool>(out);
}

// Skips a UTF-8 byte order mark and white space, then looks for '<'. For the mark, a line feed and
// "<a", i goes from 3 to 4 and the result is true. Empty or blank input gives false and so goes to
// the binary reader.
bool IsXml(const std::string& bytes)
{
    size_t i = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return i < bytes.size() && bytes[i] == '<';
}

// The keeper holds what the file makes until the caller is done with the root.
bool Load(const std::string& path, XObjectGraphKeeper* pKeeper, QimPtr<IXSerializable>* pRoot, Failure* pFailure)
{
    std::string bytes;
    if (!ReadFile(path, &bytes, pFailure)) return false;
    HRESULT hr;
    if (IsXml(bytes)) {
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
        if (!stream || !reader) {
            *pFailure = {path, "out of memory"};
            return false;
        }
        reader->SetStream(stream);
        reader->SetInputHook(pKeeper);
        hr = reader->ReadObject(pRoot->Receive(), nullptr);
        // The XML reader's own message is more exact than a code, so it is used when there is one.
        // Without it the failure falls through to the general report below.
        if (QIM_FAILED(hr) && !reader->GetErrorText().empty()) {
            *pFailure = {path, "XML object file: " + reader->GetErrorText()};
            return false;
        }
    } else {
        QimPtr<XBinaryObjectIn> reader = QimNewObject<XBinaryObjectIn>();
        if (!reader) {
            *pFailure = {path, "out of memory"};
            return false;
        }
        // The text is declared outside this block and so outlives the reader that works on it.
        reader->SetMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
        reader->SetInputHook(pKeeper);
        hr = reader->ReadObject(pRoot->Receive(), nullptr);
    }
    if (QIM_SUCCEEDED(hr) && !*pRoot) hr = E_FAIL;  // a file without objects has nothing to convert
    if (QIM_FAILED(hr)) *pFailure = {path, std::string(IsXml(bytes) ? "XML" : "binary") + " object file " + Describe(hr)};
    return QIM_SUCCEEDED(hr);
}

// Only s is put into lower case, so the suffix must be given in lower case: "A.XML" matches
// ".xml", but nothing matches ".XML". A name shorter than the suffix gives false.
bool EndsWith(const std::string& s, const char* suffix)
{
    std::string t = suffix;
    if (s.size() < t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i]) return false;
    return true;
}

// The output is built in memory first, so a graph that cannot be read or written leaves an
// existing output file as it was. Converting to the form the input already has is allowed and
// writes it anew.
bool Convert(const std::string& in, const std::string& out, Failure* pFailure)
{
    // Declared before the root, so it is destroyed after it and the graph stays held until the
    // writer is done.
    XObjectGraphKeeper keeper;
    QimPtr<IXSerializable> root;
    if (!Load(in, &keeper, &root, pFailure)) return false;
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    QimPtr<IXObjectOutputStream> writer;
    if (EndsWith(out, ".xml"))
        writer = QimNewObject<XXmlObjectOut>();
    else
        writer = QimNewObject<XBinaryObjectOut>();
    if (!stream || !writer) {
        *pFailure = {out, "out of memory"};
        return false;
    }
    writer->SetStream(stream);
    HRESULT hr = writer->WriteObject(root, nullptr);
    if (QIM_FAILED(hr)) {
        auto* xml = static_cast<XXmlObjectOut*>(writer.get());
        // Repeats the suffix test that chose the writer. It comes first, so the error text is
        // asked for only when the writer is the XML one.
        bool told = EndsWith(out, ".xml") && !xml->GetErrorText().empty();
        *pFailure = {out, "cannot be made: " + (told ? xml->GetErrorText() : Describe(hr))};
        return false;
    }
    XStreamBuffer buffer{};
    XStreamStat stat{};
    stream->GetBuffer(&buffer);
    // The buffer gives the start of the bytes, the stat how many were written.
    stream->Stat(&stat);
    return WriteFile(out, buffer.pBytes, stat.uSize, pFailure);
}

// The caller supplies pBytes and, as List and Extract do, keeps it for as long as it uses the
// archive.
bool OpenArchive(const std::string& path, std::string* pBytes, QimPtr<XZipArchive>* pArchive, Failure* pFailure)
{
    if (!ReadFile(path, pBytes, pFailure)) return false;
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pBytes->data(), static_cast<uint32_t>(pBytes->size()));
    XZipManager* manager = XZipManager::Get();
    // A missing stream or zip manager counts as E_FAIL, so it is reported like an archive that
    // cannot be read.
    HRESULT hr = stream && manager ? manager->OpenArchiveFromStream(stream, pArchive->Receive()) : E_FAIL;
    if (QIM_FAILED(hr)) *pFailure = {path, "zip archive " + Describe(hr)};
    return QIM_SUCCEEDED(hr);
}

// One line per entry, split by tabs: name, compressed size, full size. An archive without entries
// prints nothing and still succeeds.
bool List(const std::string& path, std::ostream& out, Failure* pFailure)
{
    std::string bytes;
    QimPtr<XZipArchive> archive;
    if (!OpenArchive(path, &bytes, &archive, pFailure)) return false;
    for (uint32_t i = 0; i < archive->GetEntryCount(); ++i) {
        const XZipEntry* e = archive->GetEntry(i);
        out << e->szName << "\t" << e->uCompressedSize << "\t" << e->uUncompressedSize << "\n";
    }
    return true;
}

// Collects the whole member before the target is opened, so a member that cannot be found or read
// leaves an existing target untouched.
bool Extract(const std::string& path, const std::string& member, const std::string& target, Failure* pFailure)
{
    std::string bytes;
    QimPtr<XZipArchive> archive;
    if (!OpenArchive(path, &bytes, &archive, pFailure)) return false;
    QimPtr<IXStream> stream;
    HRESULT hr = archive->OpenStream(member.c_str(), kStorageRead, stream.Receive());
    if (QIM_FAILED(hr)) {
        std::string what = "member " + member;
        // E_FAIL has no wording of its own in Describe, so the likelier causes are named here.
        // Other codes get the usual text.
        if (hr == E_FAIL) {
            what += " not found or damaged";
        } else {
            what += ' ';
            what += Describe(hr);
        }
        *pFailure = {path, what};
        return false;
    }
    std::string data;
    char buffer[65536];
    for (;;) {
        uint32_t got = 0;
        hr = stream->Read(buffer, sizeof buffer, &got);
        if (hr == kStreamEndOfData) break;
        if (QIM_FAILED(hr)) {
            *pFailure = {path, "member " + member + " " + Describe(hr)};
            return false;
        }
        data.append(buffer, got);
    }
    return WriteFile(target, data.data(), data.size(), pFailure);
}

// Gives 0, 1 or 2 as the exit code. The argument counts include the program and the command, so
// "convert IN OUT" is argc 4, and one argument too many gets the usage just as one too few does.
int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    std::string command = argc > 1 ? argv[1] : "";
    // Does not check i; each branch tests argc before calling it.
    auto arg = [&](int i) { return std::string(argv[i]); };
    Failure failure;
    bool ok;
    if (command == "convert" && argc == 4) {
        ok = Convert(arg(2), arg(3), &failure);
    } else if (command == "print" && argc == 3) {
        // As in Convert, the keeper must outlive the root, here until the text is printed.
        XObjectGraphKeeper keeper;
        QimPtr<IXSerializable> root;
        ok = Load(arg(2), &keeper, &root, &failure);
        if (ok) out << ObjectTextPrinter::Print(root);
    } else if (command == "list" && argc == 3) {
        ok = List(arg(2), out, &failure);
    } else if (command == "extract" && argc == 5) {
        ok = Extract(arg(2), arg(3), arg(4), &failure);
    } else {
        err << kUsage;
        return 2;
    }
    if (ok) return 0;
    err << "qimobj: " << failure.file << ": " << failure.what << "\n";
    return 1;
}

}  // namespace

namespace {

// The graph as the writer writes it into memory.
bool WrittenBytes(IXObjectOutputStream* pWriter, IXSerializable* pRoot, std::string* pBytes, std::string* pError)
{
    QimPtr<XMemoryStream> stream = XMemoryStream::Create();
    // The writer is tested here for both callers, which pass on what they got from QimNewObject
    // unchecked.
    if (!stream || !pWriter) {
        *pError = "out of memory";
        return false;
    }
    pWriter->SetStream(stream);
    if (QIM_FAILED(pWriter->WriteObject(pRoot, nullptr))) {
        *pError = "the object file cannot be written";
        return false;
    }
    XStreamBuffer buffer = {};
    XStreamStat stat = {};
    stream->GetBuffer(&buffer);
    stream->Stat(&stat);
    // Reached only on success, so on failure pBytes keeps its old content and only pError is set.
    pBytes->assign(reinterpret_cast<const char*>(buffer.pBytes), stat.uSize);
    return true;
}

}  // namespace

bool BinaryObjectBytes(IXSerializable* pRoot, std::string* pBytes, std::string* pError)
{
    QimPtr<XBinaryObjectOut> writer = QimNewObject<XBinaryObjectOut>();
    return WrittenBytes(writer.get(), pRoot, pBytes, pError);
}

bool XmlObjectBytes(IXSerializable* pRoot, std::string* pBytes, std::string* pError)
{
    QimPtr<XXmlObjectOut> writer = QimNewObject<XXmlObjectOut>();
    return WrittenBytes(writer.get(), pRoot, pBytes, pError);
}

// For each module the classes are queued before its unit is registered, with the core modules
// ahead of those that hold object file classes.
void QueueObjectFileToolModules()
{
    QueueBaseModuleClasses();
    RegisterBaseUnit();
    QueueMathModuleClasses();
    RegisterMathUnit();
    QueueCtrModuleClasses();
    RegisterCtrUnit();
    QueueObjectFileClasses();
}

void QueueObjectFileClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueXmlModuleClasses();
    RegisterXmlUnit();
    QueueZipModuleClasses();
    RegisterZipUnit();
    // The list ends with a null pointer.
    for (QimClass* const* c = GetGameDataClasses(); *c; ++c) QimClass::QueueRegistration(*c);
    QueueLandscapeModuleClasses();
    RegisterLandscapeUnit();
    QueueCustomDrawShapeClasses();
    QueueResourceFileClasses();
    QueueSoundModuleClasses();
    RegisterSoundUnit();
}

int RunObjectFileTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err)
{
    // The tool reads any file its user names: the whole file system is its game folder. Its
    // standard output is its result: the storage's "Opening" lines stay out of it.
    std::string gameFolder = GetGameFolder();
    bool debugOutput = IsDebugOutputEnabled();
    SetGameFolder("/");
    SetDebugOutputEnabled(false);
    int result = RunCommand(argc, argv, out, err);
    // Both settings are put back whatever the result, so a caller that runs the tool inside a
    // larger program keeps its own folder and debug output.
    SetDebugOutputEnabled(debugOutput);
    SetGameFolder(gameFolder);
    return result;
}
