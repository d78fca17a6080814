/*
 * Turns raw bytes into a bundle load on the current graphical resource manager, then measures,
 * instances, lays out and hit-tests whatever text descriptors came out of it. Every check goes
 * through Require, which ends the process instead of reporting a test failure, so the same code
 * serves with or without a test framework. The manager is reused from input to input: each run
 * releases its instances, unloads the bundle and checks that the pool is full again, so that
 * nothing carries over to the next.
 */
#include "tests/app/resources/text/TextBundleFuzzInput.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "src/app/AppModule.h"
#include "src/app/resources/XGraphicalResourceManager.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextInstance.h"
#include "src/core/text/XMemoryStream.h"
#include "src/scene/SceneModule.h"
#include "src/scene/geometry/XSpriteSet.h"
#include "tests/app/resources/BundleLoadFuzzInput.h"

namespace {

void Require(bool condition)
{
    // Unlike assert, this check stays in place when NDEBUG is defined.
    if (!condition) std::abort();
}

// Sizes are never negative or not a number, whatever the cells; the sprite arrays agree.
void RequireSaneLayout(XTextInstance* pText)
{
    XMultiPageSpriteSet* sprites = pText->GetRun().GetSprites();
    // A comparison with NaN is false, so the test on x refuses NaN as well as negative sizes. The
    // sizes are half extents of a line one unit high, hence exactly 0.5 for y.
    for (const XMath::XVector2f& s : sprites->GetSize()) Require(s.x >= 0.0f && s.y == 0.5f);
    Require(sprites->GetPosition().GetCount() == sprites->GetFrameNumber().GetCount());
    Require(sprites->GetSize().GetCount() == sprites->GetFrameNumber().GetCount());
    Require(pText->GetUnscaledWidth() >= 0.0f);
}

}  // namespace

void QueueTextBundleFuzzClasses()
{
    QueueSceneModuleClasses();
    RegisterSceneUnit();
    QueueAppModuleClasses();
    RegisterAppUnit();
    QimClass::QueueRegistration(XMemoryStream::GetClassObject());
}

void RunTextBundleFuzzInput(const uint8_t* pData, size_t size)
{
    XGraphicalResourceManager* grm = GetGraphicalResourceManager();
    // LoadBundleEx takes a 32-bit size; a larger one would be cut short by the cast below.
    Require(grm && size <= 0xFFFFFFFFu);
    const HRESULT hr = grm->LoadBundleEx("fuzz", pData, static_cast<uint32_t>(size));
    // Refusing the input is a valid outcome, but a success code other than S_OK is not.
    Require(hr == S_OK || hr < 0);
    // The input's last 16 bytes as a text of its own, cut at the first NUL.
    const std::string tail(reinterpret_cast<const char*>(pData) + (size > 16 ? size - 16 : 0), size > 16 ? 16 : size);
    const char* texts[] = {"AB", "P\xE2\x98\x85?", "", "Az\xC3\xA9\xE2\x98\x86", tail.c_str()};
    const std::vector<std::string> names = hr == S_OK ? BundleDescriptorNames(pData, size) : std::vector<std::string>();
    for (const std::string& name : names) {
        IXBaseResourceDescriptor* d = grm->FindDescriptor(name.c_str());
        // A bundle can name descriptors of other kinds; the static_cast below is valid only after
        // this check.
        if (!d || d->GetKind() != kResourceText) continue;
        auto* descriptor = static_cast<XTextDescriptor*>(d);
        for (const char* t : texts) {
            Require(descriptor->GetTextWidth(t) >= 0.0f);
            Require(descriptor->FitText(t, 3.0f, 1.0f) <= std::char_traits<char>::length(t));
        }
        QimPtr<IXResourceInstance> instance;
        if (grm->CreateInstance(descriptor->GetName(), instance.Receive(), 255, 0) < 0) continue;
        auto* text = static_cast<XTextInstance*>(instance.get());
        const XMath::XVector3f scale = {25, 30, 1};
        text->SetScale(&scale, 0);
        for (const char* t : texts) {
            for (int32_t alignment : {0, 4 | 1, 8 | 2}) {
                const HRESULT set = text->SetTextUTF8(t);
                // E_FAIL is expected for texts that are not valid UTF-8, which the input's tail
                // can be. The checks below still run, on the text set before.
                Require(set == S_OK || set == E_FAIL);
                text->SetAlignment(alignment);
                text->SetShadowMode(alignment != 0);
                // The hit test lays out a pending change first, so the layout check that follows
                // sees the current settings without a manager update. An index equal to the glyph
                // count means past the end.
                const uint32_t at = text->GetCharIndexAt(1.5f);
                Require(at <= text->GetRun().Glyphs().size());
                RequireSaneLayout(text);
            }
            text->SetTextBytes(t);
            // Here the layout is left to the manager's update, the other way a pending change is
            // carried out.
            grm->Update(0.02f);
            RequireSaneLayout(text);
        }
    }
    // A refused bundle keeps its name too, until it is unloaded.
    Require(grm->UnloadBundle("fuzz") == S_OK);
    // Each instance went back to the pool when its QimPtr left the loop body, so a smaller number
    // means a leaked one.
    Require(grm->GetFreeInstances(kResourceText) == kTextBundleFuzzPool);
}
