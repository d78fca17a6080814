/*
 * Turns a JSON manifest of particle emitters and effects into the files the particle manager
 * loads. Each emitter is checked against its class's fields, written as XML and read back by the
 * engine's own reader; the resulting object goes into a binary bank and into an XML file of its
 * own. Effects become text files that refer to emitters by name, so the emitters are handled first
 * and their hash map then resolves the references. RunEffectPacker writes to disk only after
 * PackEffects has built everything in memory. The engine's classes must be available before
 * PackEffects runs.
 */
#include "tools/fxpack/EffectPacker.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <ostream>
#include <sstream>

#include "src/app/data/XDataBank.h"
#include "src/core/object/QimClass.h"
#include "src/core/object/QimPtr.h"
#include "src/core/serial/XContainerClass.h"
#include "src/core/serial/XFieldDescriptor.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/particles/XParticleEmitter.h"
#include "src/xml/XXmlObjectIn.h"
#include "tools/ObjectFileTool.h"
#include "tools/bundle/BundleCompiler.h"

namespace {

using nlohmann::json;

// The particle manager's tables.
constexpr size_t kMaxEmitters = 156;
// The error texts below spell these limits out as "more than 156", "more than 56", "more than 10"
// and "1 to 60", so they have to change together with the constants.
constexpr size_t kMaxEffects = 56;
constexpr size_t kMaxBlocks = 10;
constexpr size_t kMaxNameLength = 60;
// The manager turns a delay into milliseconds in 32 bits.
constexpr double kMaxDelaySeconds = 4000000.0;

const char kUsage[] = "usage: fxpack [--bundles BUNDLE-MANIFEST] MANIFEST OUT-FOLDER\n";

// Type codes of the primitive types.
enum : uint32_t {
    // Compared with what GetTypeCode() returns, so the numbers must agree with the engine's. A
    // code not listed here ends in the default case of CheckFields and is refused.
    kTypeCodeBoolean = 1,
    kTypeCodeInt8 = 3,
    kTypeCodeUint8 = 4,
    kTypeCodeInt16 = 5,
    kTypeCodeUint16 = 6,
    kTypeCodeInt32 = 7,
    kTypeCodeUint32 = 8,
    kTypeCodeInt64 = 9,
    kTypeCodeUint64 = 10,
    kTypeCodeFloat32 = 11,
    kTypeCodeFloat64 = 12,
    kTypeCodeString = 15,
};

// The result is false in every case, so that a caller can report and leave in one statement.
bool Fail(std::string* pError, const std::string& entry, const std::string& reason)
{
    *pError = entry + ": " + reason;
    return false;
}

// Names that pass go unescaped into file paths, effect texts and XML element names, which is why
// dots, slashes, spaces and quotes are refused. The cast matters: isalnum is undefined for
// negative char values.
bool IsName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Covers what an attribute value in double quotes needs; a single quote may stay as it is. Working
// on one input character at a time keeps the '&' of an inserted entity from being escaped again.
std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The attribute text of a scalar: JSON's own number text (which the reader takes in every
// locale), true or false, or the escaped string.
bool AttributeText(const json& value, std::string* pText)
{
    // Null, arrays and objects have no attribute form and give false.
    if (value.is_string()) *pText = XmlEscaped(value.get<std::string>());
    else if (value.is_boolean() || value.is_number()) *pText = value.dump();
    else return false;
    return true;
}

// One emitter entry as an XML object document; the reason on failure.
bool EmitterDocument(const json& entry, std::string* pXml, std::string* pReason)
{
    // Scalars belong in the opening tag and objects become child elements, so the two are gathered
    // apart and joined at the end. {"Class": "C", "A": 2, "B": {"x": 1}} gives <C id="a" A="2"><B
    // x="1"/></C>. The JSON library keeps keys sorted, so the order of keys in the manifest does
    // not matter.
    std::string attributes, children;
    for (const auto& [key, value] : entry.items()) {
        if (key == "Class") continue;
        std::string text;
        if (value.is_object()) {
            children += "<" + key;
            for (const auto& [part, v] : value.items()) {
                if (!AttributeText(v, &text)) return (*pReason = key + "." + part + " is not a value"), false;
                children += " " + part + "=\"" + text + "\"";
            }
            children += "/>";
        } else if (AttributeText(value, &text)) {
            attributes += " " + key + "=\"" + text + "\"";
        } else {
            return (*pReason = key + " is not a value"), false;
        }
    }
    // The class name must be known to be a present, well-formed string by now; PackEffects checks
    // that before it calls ReadEmitter.
    const std::string cls = entry["Class"].get<std::string>();
    *pXml = "<?xml version=\"1.0\"?>\n<qimArchive><qimObjects><" + cls + " id=\"a\"" + attributes + ">" + children +
            "</" + cls + "></qimObjects></qimArchive>\n";
    return true;
}

// The reader passes over attributes that name no field and reads text that is no number as 0,
// so a misspelt key or a value of the wrong kind would vanish without a word: every key must
// name a field of the class and every value fit its kind (enumerations by item name).
bool CheckFields(const json& entry, XContainerClass* pClass, std::string* pReason)
{
    for (const auto& [key, value] : entry.items()) {
        // Only "Class" is exempt, as it becomes the element name. "Name" is looked up like other
        // keys, so the class must have a field of that name.
        if (key == "Class") continue;
        const XFieldDescriptor* field = nullptr;
        for (uint32_t i = 0; !field && i < pClass->GetAllFieldCount(); ++i)
            if (key == pClass->GetField(i)->GetName()) field = pClass->GetField(i);
        if (!field) return (*pReason = "unknown field \"" + key + "\""), false;
        bool fits = false;
        // The item names form a list ended by a null pointer. The value has to equal one of them
        // exactly; a number is refused even if it would be a valid item index.
        if (EnumItems items = field->GetItems()) {
            for (; value.is_string() && *items && !fits; ++items) fits = value.get<std::string>() == *items;
        } else if (field->GetType()->IsValueType()) {
            // Only the outer shape is tested here; EmitterDocument then refuses a part that is not
            // a scalar.
            fits = value.is_object();
        } else {
            switch (field->GetType()->GetTypeCode()) {
            case kTypeCodeBoolean: fits = value.is_boolean(); break;
            case kTypeCodeUint8: case kTypeCodeUint16: case kTypeCodeUint32: case kTypeCodeUint64:
                // The parser stores a whole number without a sign as unsigned, and
                // is_number_integer accepts that as well. So 3 fits signed, unsigned and float
                // fields, -1 fits signed and float ones, and 3.0 fits float ones only.
                fits = value.is_number_unsigned();
                break;
            case kTypeCodeInt8: case kTypeCodeInt16: case kTypeCodeInt32: case kTypeCodeInt64:
                fits = value.is_number_integer();
                break;
            case kTypeCodeFloat32: case kTypeCodeFloat64: fits = value.is_number(); break;
            case kTypeCodeString: fits = value.is_string(); break;
            default: break;  // references and the like are not given in a manifest
            }
        }
        if (!fits) return (*pReason = "field \"" + key + "\" does not take " + value.dump()), false;
    }
    return true;
}

// The description made by the engine's XML reader, or null with the reason.
QimPtr<XParticleEmitter> ReadEmitter(const json& entry, std::string* pReason)
{
    QimClass* cls = QimClass::FindByName(entry["Class"].get<std::string>().c_str(), 0);
    // Tested before anything is created: the cast to XParticleEmitter at the end relies on it.
    if (!cls || !ClassDerivesFrom(cls, XParticleEmitter::GetClassObject())) {
        *pReason = "\"" + entry["Class"].get<std::string>() + "\" is no emitter class";
        return nullptr;
    }
    std::string xml;
    // Its field list is made when the class is initialised.
    if (QimClass::Initialise(cls) < 0) {
        *pReason = "its class cannot be initialised";
        return nullptr;
    }
    // CheckFields goes first because the document takes the keys over as attribute and element
    // names, and because the reader itself would not complain about a wrong one.
    if (!CheckFields(entry, static_cast<XContainerClass*>(cls), pReason) || !EmitterDocument(entry, &xml, pReason))
        return nullptr;
    QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(xml.data(), static_cast<uint32_t>(xml.size()));
    QimPtr<XXmlObjectIn> reader = QimNewObject<XXmlObjectIn>();
    QimPtr<IXSerializable> object;
    // The tests run in the order of the steps, each needing the one before. The last one makes
    // sure that the object is exactly of the class asked for, not merely something the reader
    // could make.
    if (!stream || !reader || reader->SetStream(stream) < 0 || reader->ReadObject(object.Receive(), nullptr) < 0 || !object ||
        object->GetClass() != cls) {
        *pReason = "the XML reader refuses it";
        return nullptr;
    }
    return static_cast<XParticleEmitter*>(object.get());
}

// The shortest text that reads back as the same double, in every locale.
std::string NumberText(double value)
{
    char text[32];
    // to_chars writes no terminating null, so the string is cut at the returned end. The shortest
    // form of a double needs at most 24 characters, which the buffer holds; 0.5 gives "0.5" and
    // 2.0 gives "2".
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

// Names checked for shape and for distinct hashes among their kind.
bool CheckName(const json& entry, const std::string& where, std::map<uint32_t, std::string>* pHashes,
               std::string* pName, std::string* pError)
{
    if (!entry.is_object() || !entry.contains("Name") || !entry["Name"].is_string())
        return Fail(pError, where, "has no \"Name\" string");
    *pName = entry["Name"].get<std::string>();
    if (!IsName(*pName)) return Fail(pError, where, "name \"" + *pName + "\" is not 1 to 60 letters, digits or '_'");
    // emplace changes nothing when the hash is already there and returns the older entry, whose
    // name goes into the message. A plain duplicate is caught the same way. Emitters and effects
    // use separate maps, so an effect may bear an emitter's name.
    const auto [at, added] = pHashes->emplace(ParticleNameHash(*pName), *pName);
    if (!added) return Fail(pError, where, "name \"" + *pName + "\" has the name hash of \"" + at->second + "\"");
    return true;
}

// The emitter's graphical resource against the bundles' particle descriptors: one of them, with
// no more animation frames than its creator's grid cuts. The name is added to the used ones.
bool CheckGraphicalResource(const json& entry, const std::map<std::string, uint32_t>& descriptors, std::set<std::string>* pUsed,
                            std::string* pReason)
{
    const std::string name = entry.contains("GraphicalResource") && entry["GraphicalResource"].is_string()
                                 ? entry["GraphicalResource"].get<std::string>()
                                 : "";
    const auto found = descriptors.find(name);
    if (found == descriptors.end()) {
        *pReason = "\"GraphicalResource\" \"" + name + "\" is no particle descriptor of the bundles";
        return false;
    }
    pUsed->insert(name);
    // The descriptor's number is the side of a square grid: 4 gives 16 cells, so "NumFrames" 16
    // passes and 17 is refused. The product is formed in 64 bits so that a large side cannot wrap.
    // An entry without "NumFrames" passes.
    const uint64_t cells = uint64_t{found->second} * found->second;
    if (entry.contains("NumFrames") && entry["NumFrames"].is_number_unsigned() && entry["NumFrames"].get<uint64_t>() > cells) {
        *pReason = "\"NumFrames\" " + std::to_string(entry["NumFrames"].get<uint64_t>()) + " is more than the " + std::to_string(cells) +
                   " frames of \"" + name + "\"";
        return false;
    }
    return true;
}

}  // namespace

// Queues the classes that PackEffects needs for the bank and its details. Queueing only announces
// them, so it belongs before the engine is initialised.
void QueueEffectPackerClasses()
{
    for (QimClass* c : {XResourceDetails::GetClassObject(), XContainerResourceDetails::GetClassObject(),
                        XDataBank::GetClassObject()})
        QimClass::QueueRegistration(c);
}

// Multiplies by 33 and XORs in the next byte, wrapping at 32 bits: "a" gives 5381 * 33 = 177573,
// XOR 97 = 177604. Case counts. Bytes are taken unsigned, so the result does not depend on whether
// char is signed.
uint32_t ParticleNameHash(const std::string& name)
{
    uint32_t hash = 5381;
    for (unsigned char c : name) hash = (hash * 33) ^ c;
    return hash;
}

// *pFiles is emptied at the start and filled only at the very end, so a failure leaves it empty.
// Without pParticleDescriptors the graphical resources are not checked at all.
bool PackEffects(const std::string& manifestText, std::vector<PackedFile>* pFiles, std::string* pError,
                 const std::map<std::string, uint32_t>* pParticleDescriptors)
{
    pFiles->clear();
    json manifest;
    try {
        manifest = json::parse(manifestText);
    } catch (const json::exception& e) {
        // Such as "number overflow parsing '1e400'": the parser's own words after its code.
        const std::string what = e.what();
        const size_t code = what.find("] ");
        return Fail(pError, "manifest", "is not JSON: " + (code == std::string::npos ? what : what.substr(code + 2)));
    }
    if (!manifest.is_object()) return Fail(pError, "manifest", "is not a JSON object");
    for (const char* key : {"Emitters", "Effects"})
        if (!manifest.contains(key) || !manifest[key].is_array()) return Fail(pError, "manifest", std::string("has no \"") + key + "\" list");
    for (const auto& [key, value] : manifest.items())
        if (key != "Emitters" && key != "Effects") return Fail(pError, "manifest", "unknown key \"" + key + "\"");
    const json& emitters = manifest["Emitters"];
    const json& effects = manifest["Effects"];
    if (emitters.size() > kMaxEmitters) return Fail(pError, "Emitters", "more than 156");
    if (effects.size() > kMaxEffects) return Fail(pError, "Effects", "more than 56");

    // The descriptions, in a bank of details named as they are.
    QimPtr<XDataBank> bank = QimNewContainer<XDataBank>();
    // Serves twice: it refuses clashing names here and later resolves the emitters that the
    // effects refer to.
    std::map<uint32_t, std::string> emitterHashes;
    std::vector<PackedFile> xmlFiles;
    std::set<std::string> usedDescriptors;
    for (size_t i = 0; i < emitters.size(); ++i) {
        // Errors carry the index in the list, since the name itself may be what is missing or
        // wrong.
        const std::string where = "Emitters[" + std::to_string(i) + "]";
        std::string name, reason;
        if (!CheckName(emitters[i], where, &emitterHashes, &name, pError)) return false;
        // Checked here because CheckFields skips "Class" and the XML takes it unescaped as the
        // element name.
        if (!emitters[i].contains("Class") || !emitters[i]["Class"].is_string() ||
            !IsName(emitters[i]["Class"].get<std::string>()))
            return Fail(pError, where + " \"" + name + "\"", "has no class name");
        QimPtr<XParticleEmitter> emitter = ReadEmitter(emitters[i], &reason);
        if (!emitter) return Fail(pError, where + " \"" + name + "\"", reason);
        // Runs after ReadEmitter, by which time the fields are known to be of the right kind.
        if (pParticleDescriptors && !CheckGraphicalResource(emitters[i], *pParticleDescriptors, &usedDescriptors, &reason))
            return Fail(pError, where + " \"" + name + "\"", reason);
        QimPtr<XContainerResourceDetails> details = QimNewContainer<XContainerResourceDetails>();
        details->SetName(XString(name.c_str()));
        details->SetValue(emitter);
        if (bank->AddDetails(details) < 0) return Fail(pError, where, "cannot be added to the bank");
        // The manager's route without the bank reads the emitter files the effect files name.
        xmlFiles.push_back({"Particles/" + name + ".xml", {}});
        // Written from the object the reader made, not from the manifest's text, so bank and XML
        // file hold the same description.
        if (!XmlObjectBytes(emitter, &xmlFiles.back().bytes, &reason)) return Fail(pError, xmlFiles.back().path, reason);
    }

    // Only the sheets that some emitter draws with are built.
    if (pParticleDescriptors)
        for (const auto& [descriptor, grid] : *pParticleDescriptors)
            if (!usedDescriptors.count(descriptor))
                return Fail(pError, "bundles", "the particle descriptor \"" + descriptor + "\" is drawn by no emitter");

    std::vector<PackedFile> files;
    files.push_back({"Particles/ParticleData.qim", {}});
    std::string reason;
    // The bank can be written only now that the loop above has added all its emitters.
    if (!BinaryObjectBytes(bank, &files.back().bytes, &reason)) return Fail(pError, "Particles/ParticleData.qim", reason);
    std::string list = "// The particle effects, one effect file a line.\n";
    // The same list with CR LF line ends, for the copy below "CommonData"; the two must be
    // extended together.
    std::string viewerList = "// The particle effects, one effect file a line.\r\n";
    std::map<uint32_t, std::string> effectHashes;
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string where = "Effects[" + std::to_string(i) + "]";
        std::string name;
        if (!CheckName(effects[i], where, &effectHashes, &name, pError)) return false;
        const std::string at = where + " \"" + name + "\"";
        if (!effects[i].contains("Emitters") || !effects[i]["Emitters"].is_array())
            return Fail(pError, at, "has no \"Emitters\" list");
        const json& blocks = effects[i]["Emitters"];
        if (blocks.size() > kMaxBlocks) return Fail(pError, at, "more than 10 emitters");
        std::string text = "// " + name + "\n";
        for (size_t k = 0; k < blocks.size(); ++k) {
            const json& b = blocks[k];
            const std::string block = at + " emitter " + std::to_string(k);
            if (!b.is_object() || !b.contains("Emitter") || !b["Emitter"].is_string())
                return Fail(pError, block, "has no \"Emitter\" name");
            const std::string emitter = b["Emitter"].get<std::string>();
            // The hash alone is not enough: an unknown name could share the hash of a known
            // emitter, so the stored name is compared too.
            const auto found = emitterHashes.find(ParticleNameHash(emitter));
            if (found == emitterHashes.end() || found->second != emitter)
                return Fail(pError, block, "names no emitter of the manifest: \"" + emitter + "\"");
            // No "Delay" means 0. A value of another type becomes -1, which the range test below
            // refuses, so both mistakes share one message.
            const double delay = b.contains("Delay") ? (b["Delay"].is_number() ? b["Delay"].get<double>() : -1.0) : 0.0;
            // The upper limit is 4,000,000,000 milliseconds, just below the 4,294,967,295 that 32
            // bits hold.
            if (!(delay >= 0.0 && delay <= kMaxDelaySeconds)) return Fail(pError, block, "delay is not 0 to 4000000 seconds");
            text += "File = " + emitter + ".xml\nName = " + emitter + "\nDelay = " + NumberText(delay) + "\n";
        }
        files.push_back({"Particles/" + name + ".txt", text});
        list += name + ".txt\n";
        viewerList += name + ".txt\r\n";
    }
    // Goes in after the loop, when the list is complete, but in second place, right behind the
    // bank. The final order is bank, list, effect files, second list, emitter XML files.
    files.insert(files.begin() + 1, {"Particles/ParticleList.txt", list});
    files.push_back({"CommonData/Particles/ParticleList.txt", viewerList});
    for (PackedFile& f : xmlFiles) files.push_back(std::move(f));
    *pFiles = std::move(files);
    return true;
}

int RunEffectPacker(int argc, const char* const* argv, std::ostream& err)
{
    namespace fs = std::filesystem;
    // Two forms are accepted: three arguments with the program name, or five with the option in
    // front. Wrong usage returns 2, a failure in the work 1.
    const bool bundles = argc == 5 && std::string(argv[1]) == "--bundles";
    if (argc != 3 && !bundles) {
        err << kUsage;
        return 2;
    }
    auto fail = [&](const std::string& file, const std::string& what) {
        err << "fxpack: " << file << ": " << what << "\n";
        return 1;
    };
    auto read = [](const char* path, std::string* pText) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        *pText = text.str();
        // Tests the input stream, which fails when the file could not be opened. An empty file
        // still counts as read, because copying nothing marks only the text stream as failed; as a
        // manifest it is then refused by the JSON parser.
        return static_cast<bool>(in);
    };
    std::string text, error;
    std::map<std::string, uint32_t> descriptors;
    if (bundles) {
        if (!read(argv[2], &text)) return fail(argv[2], "cannot be opened");
        if (!ListParticleDescriptors(text, &descriptors, &error)) return fail(argv[2], error);
        // Skips the option and its value, so that argv[1] is the manifest and argv[2] the output
        // folder in both forms.
        argv += 2;
    }
    if (!read(argv[1], &text)) return fail(argv[1], "cannot be opened");
    std::vector<PackedFile> files;
    // All files are ready in memory before the first is written, so a faulty manifest leaves the
    // output folder untouched.
    if (!PackEffects(text, &files, &error, bundles ? &descriptors : nullptr)) return fail(argv[1], error);

    const fs::path folder = argv[2];
    for (const PackedFile& f : files) {
        const fs::path target = folder / f.path;
        // The bytes go to a neighbouring file first and are renamed when complete, so a broken
        // write does not leave half a file under the real name. Being in the same folder, the
        // rename stays on one file system.
        const fs::path partial = target.string() + ".partial";
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, opening the file
        // fails and the write test below reports it.
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        // The flush is part of the test because small files may sit in the stream's buffer, and a
        // full disk would otherwise go unnoticed until the close.
        if (!out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size())) || !out.flush()) {
            fs::remove(partial, ec);
            return fail(target.string(), "cannot be written");
        }
        // Closed before the rename, as Windows does not let an open file be renamed in this way.
        out.close();
        // Replaces an older file of that name. Files are put in place one at a time, so a failure
        // here leaves the earlier ones of this run already exchanged.
        fs::rename(partial, target, ec);
        if (ec) return fail(target.string(), "cannot be put in place");
    }
    return 0;
}
