/*
 * Shows one sprite and swaps its pixels for those of a picture chosen by language and device. Init
 * creates the sprite before it asks for the picture, because SetPicture writes into the sprite's
 * own image. If the file is missing or does not match, the built-in pixels remain, so the screen
 * needs no second path for failure. A tap stores the seen flag and closes the screen.
 */
#include "game/screens/promos/UpsellFendrillScreen.h"

#include <cstring>

#include "frontend/framework/windows/RootWindow.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/framework/SaveStore.h"
#include "game/framework/TextMan.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "src/scene/images/ImageLayout.h"
#include "src/scene/images/XImage.h"
#include "src/scene/resources/XResourceManager.h"

QIM_DEFINE_GUID(CLSID_UpsellFendrillScreen, 0x2B9D4E61, 0x07A3, 0x4C58, 0xB1, 0x6F, 0x48, 0xD2, 0x95, 0x3A, 0x0E, 0x7C);

QIM_BEGIN_INTERFACE_MAP(UpsellFendrillScreen)
QIM_CHAIN_ENTRY(BaseScreen)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(UpsellFendrillScreen, BaseScreen, &CLSID_UpsellFendrillScreen)

UpsellFendrillScreen::UpsellFendrillScreen() { m_bScreenButtonsEnabled = 0; }

void UpsellFendrillScreen::ScreenStackPush()
{
    BaseScreen::ScreenStackPushT(CLSID_UpsellFendrillScreen, "UpsellFendrillScreen", true);
}

const char* UpsellFendrillScreen::LanguageCode(uint32_t language)
{
    // Number 5 has no case of its own and falls to "Eng", as does the 0 that Init passes without a
    // text manager.
    switch (language) {
    case 1: return "Fre";
    case 2: return "Spa";
    case 3: return "Ger";
    case 4: return "Ita";
    case 6: return "Jap";
    case 7: return "Ned";
    default: return "Eng";
    }
}

std::string UpsellFendrillScreen::PicturePath(uint32_t language, bool tablet)
{
    // The prefix is made a std::string first so that + joins text. Language 3 on a tablet gives
    // the prefix followed by "FendrillUpsellIpad/FendrillUpsellGer.tga".
    return std::string(GetResourceFolderPrefix()) + (tablet ? "FendrillUpsellIpad/FendrillUpsell" : "FendrillUpsell/FendrillUpsell") +
           LanguageCode(language) + ".tga";
}

void UpsellFendrillScreen::Init()
{
    BaseScreen::Init();
    // The area is larger than the 480 x 272 space the sprite is placed in, so the place of the tap
    // does not matter.
    if (m_pOverlayRoot)
        m_pOverlayRoot->AddHotSpot(kTapHotSpot, true, GenericCallback::ZeroParam<UpsellFendrillScreen>::Make(this, &UpsellFendrillScreen::OnTap),
                                   0.0f, 15.0f, 960.0f, 540.0f);
    const bool tablet = GameDataMan::IsIPad();
    const std::string path = PicturePath(g_pTextMan ? g_pTextMan->GetLanguage() : 0, tablet);
    SaveStore::GetInstance()->SetBool(kSeenKey, false, true);
    // Must come before SetPicture, which finds no target image and returns false while m_pPicture
    // is null.
    CreatePicture(tablet);
    SetPicture(path.c_str());
}

void UpsellFendrillScreen::CreatePicture(bool tablet)
{
    QimPtr<IXResourceInstance> instance;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(kSprite, instance.Receive(), kSceneLayer, 0)) || !instance ||
        instance->GetKind() != kResourceSpriteSet) {
        WriteDebugOutputF("UpsellFendrillScreen: the picture %s is missing\n", kSprite);
        return;
    }
    m_pPicture = static_cast<XSpriteSetInstance*>(instance.get());
    m_pPicture->SetSpriteCount(1);
    m_pPicture->SetFrameCount(1);
    // A tablet uses the whole texture. Other devices use a part of it: 0.625 of the width, and
    // from 0.0625 to 0.0625 + 0.9375 = 1 of the height. On a 512 x 512 texture that would be 320 x
    // 480 pixels.
    m_pPicture->GetFrameCoordArray()[0] = tablet ? XMath::XCoord2f{0.0f, 0.0f} : XMath::XCoord2f{0.0f, 0.0625f};
    m_pPicture->GetFrameSizeArray()[0] = tablet ? XMath::XVector2f{1.0f, 1.0f} : XMath::XVector2f{0.625f, 0.9375f};
    m_pPicture->GetEnableArray()[0] = 1;
    // The middle of the 480 x 272 space.
    m_pPicture->GetPositionArray()[0] = {240.0f, 136.0f, 0.0f};
    m_pPicture->GetSizeArray()[0] = {140.0f, 240.0f};
    m_pPicture->GetColorArray()[0] = {255, 255, 255, 255};
    m_pPicture->GetFrameNumberArray()[0] = 0;
    // Minus half of pi, a quarter turn: the 240 side then lies along the screen's width and the
    // 140 side along its height.
    m_pPicture->GetRotationArray()[0] = -1.5707964f;
}

bool UpsellFendrillScreen::SetPicture(const char* pFilepath)
{
    WriteDebugOutputF("\n\nSetSprite pFilepath = %s\n\n", pFilepath);
    // This is the image the sprite already draws with; it is overwritten in place, so the sprite
    // needs no new texture.
    XImage* target = m_pPicture ? m_pPicture->GetTextureImage() : nullptr;
    QimPtr<IXResourceManager> resources = GetResourceManager();
    if (!target || !resources) return false;
    QimPtr<XImage> loaded;
    const HRESULT hr = resources->GetImage(pFilepath, loaded.Receive());
    // Only the pixels are kept: the manager lets go of the file's image once this one does.
    const struct Purge {
        // A plain pointer is enough: the manager's reference is declared earlier and therefore
        // outlives this guard on every return path.
        IXResourceManager* pResources;
        QimPtr<XImage>* pImage;
        ~Purge()
        {
            *pImage = nullptr;
            // Comes after the reference is dropped, since an image still held by this function
            // would count as in use.
            pResources->Purge(false);
        }
    } purge{resources.get(), &loaded};
    if (QIM_FAILED(hr) || !loaded) {
        WriteDebugOutputF("UpsellFendrillScreen: no picture %s; the built-in one stays\n", pFilepath);
        return false;
    }
    ImageChain to;
    const ConstImageChain from = loaded->GetChain();
    // The tests run from left to right, so the writable pixels are asked for only once size,
    // format and mip levels agree. Equal chain sizes then guarantee that the copy below fills the
    // target exactly and does not run past its end.
    if (loaded->GetWidth() != target->GetWidth() || loaded->GetHeight() != target->GetHeight() ||
        loaded->GetFormat() != target->GetFormat() || loaded->GetMipLevels() != target->GetMipLevels() ||
        !target->GetWritableChain(&to) || to.size != from.size || !from.pData) {
        WriteDebugOutputF("UpsellFendrillScreen: %s is %ux%u in format %d, not the built-in %ux%u in format %d\n",
                          pFilepath, loaded->GetWidth(), loaded->GetHeight(), static_cast<int>(loaded->GetFormat()),
                          target->GetWidth(), target->GetHeight(), static_cast<int>(target->GetFormat()));
        return false;
    }
    std::memcpy(to.pData, from.pData, from.size);
    // The copy went straight into the image's memory, so the image has to be told that its pixels
    // are new.
    target->MarkChanged();
    return true;
}

void UpsellFendrillScreen::OnTap()
{
    // Stored before leaving, so the flag is set by the time the screen below returns.
    SaveStore::GetInstance()->SetBool(kSeenKey, true);
    Back();
}

void UpsellFendrillScreen::Shutdown()
{
    m_pPicture = nullptr;
    BaseScreen::Shutdown();
}
