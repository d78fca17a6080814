/*
 * Runs one input through the TGA decoder twice and through the image loader once, using the quiet
 * decode as the reference for the other two results. All three read the same stream. Live-object
 * counts taken at the start are compared at the end, after an inner block has released everything
 * it made.
 */
#include "tests/scene/images/TgaFuzzInput.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "src/core/object/QimDebug.h"
#include "src/core/object/QimPtr.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/actions/XTextureActions.h"
#include "src/scene/images/TgaReader.h"
#include "src/scene/images/XImage.h"
#include "src/scene/images/XTgaLoader.h"

namespace {

// Aborts in every build, unlike assert, which NDEBUG removes; the fuzzer records an abort as a
// crash.
void Require(bool condition)
{
    if (!condition) std::abort();
}

// The decoded pixels, or nothing when the decoder refused the bytes.
std::vector<uint8_t> Decode(IXStream* pStream, int verbosity, bool* pOk)
{
    SetTgaVerbosity(verbosity);
    TgaImage* tga = LoadTga(pStream, "fuzz", false);
    // Reset at once, before the refusal is handled, so that neither outcome leaves the decoder
    // verbose for later calls.
    SetTgaVerbosity(0);
    *pOk = tga != nullptr;
    if (!tga) return {};
    // Multiplied as size_t: 65,535 x 65,535 pixels of four bytes would not fit in 32 bits. Copying
    // exactly this many bytes below lets the sanitizer catch a record that is shorter.
    size_t bytes = static_cast<size_t>(tga->uWidth) * tga->uHeight * tga->uBytesPerPixel;
    Require(tga->uWidth > 0 && tga->uHeight > 0 && tga->pPixels);
    std::vector<uint8_t> pixels(tga->pPixels, tga->pPixels + bytes);
    FreeTgaImage(tga);
    return pixels;
}

}  // namespace

void RunTgaFuzzInput(const uint8_t* pData, size_t size)
{
    const uint32_t images = XImage::GetClassObject()->GetLiveCount();
    const uint32_t streams = XMemoryStream::GetClassObject()->GetLiveCount();
    const uint32_t loaders = XTgaLoader::GetClassObject()->GetLiveCount();
    {
        // The pointers declared in this block release their objects at its closing brace, before
        // the counts are compared.
        QimPtr<XMemoryStream> stream = XMemoryStream::CreateCopy(pData, static_cast<uint32_t>(size));
        Require(stream);
        bool quietOk = false, verboseOk = false;
        std::vector<uint8_t> quiet = Decode(stream, 0, &quietOk);
        // The hook swallows the verbose text. The previous target is put back right after the
        // decode, before any check can abort.
        const QimDebugOutputTarget previous = SetDebugOutputHook({[](const char*, void*) {}, nullptr});
        std::vector<uint8_t> verbose = Decode(stream, 3, &verboseOk);
        SetDebugOutputHook(previous);
        // A verbose read of an ID field the file cannot hold carries on, so only a quiet
        // success must also succeed verbosely.
        if (quietOk) Require(verboseOk && verbose == quiet);

        QimPtr<XTgaLoader> loader = QimNewObject<XTgaLoader>();
        QimPtr<XImage> image = QimNewContainer<XImage>();
        Require(loader && image);
        // A marker: if the load fails, the width must still be 3 and the data still empty.
        image->SetWidth(3);
        Require(stream->Seek(0, kSeekSet, nullptr) == S_OK);
        HRESULT hr = loader->ReadImage(stream, image);
        Require(hr == S_OK || hr == E_FAIL);
        Require((hr == S_OK) == quietOk);
        if (hr == S_OK) {
            const size_t pixels = static_cast<size_t>(image->GetWidth()) * image->GetHeight();
            // Division rounds down, so the product is checked next. A 2 x 2 picture decoded to 12
            // bytes gives 3 per pixel with nothing left over.
            const size_t perPixel = quiet.size() / pixels;
            Require(perPixel * pixels == quiet.size() && (perPixel == 1 || perPixel == 3 || perPixel == 4));
            // A loaded picture goes on to the texture preparation, which must take any size.
            if (pixels <= 65536) {
                QimPtr<XCustomizeTexturesAction> customize = QimNewObject<XCustomizeTexturesAction>();
                Require(customize);
                customize->SetGenerateMipMaps(1);
                // The input's last byte picks one of two layouts, so the fuzzer can reach both. A
                // load has succeeded by now, which takes at least a header, so size is not 0.
                customize->SetTargetLayout(pData[size - 1] & 1 ? 3 : 8);
                customize->SetSwizzle(1);
                Require(customize->Apply(image) == S_OK);
            }
        }
        if (hr != S_OK) Require(image->GetWidth() == 3 && image->GetData().GetCount() == 0);
    }
    Require(XImage::GetClassObject()->GetLiveCount() == images);
    Require(XMemoryStream::GetClassObject()->GetLiveCount() == streams);
    Require(XTgaLoader::GetClassObject()->GetLiveCount() == loaders);
}
