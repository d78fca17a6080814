// Team skins: the textures that dress each team's pellums. A slot's pixel buffer is the image of
// a placeholder bitmap of the bundles; every build paints the skin picture over it, puts the hat
// on top and has the renderer upload it again.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/data/setup/GameDataMan.h"
#include "game/framework/DeviceInfo.h"
#include "game/world/BaseMesh.h"
#include "src/app/resources/XBitmapDescriptor.h"
#include "src/core/object/QimDebug.h"
#include "src/qimhelp/ResourceShortcuts.h"
#include "src/scene/resources/XResourceManager.h"

namespace {

// Slots of one kind. m_TeamSkins keeps the plain skins at 0 to 3 and the poisoned ones at 4 to 7.
constexpr uint32_t kNumTeamSlots = 4;
// Where the hat goes: the right half of the phone skin's top rows, the lower rows of the
// tablet's.
constexpr uint32_t kPhoneHatColumn = 128;
// Leaves the upper 128 rows of the tablet skin free of the hat, which starts at column 0 there.
constexpr uint32_t kTabletHatRow = 128;

// A picture of the add-ons folder through the engine resource manager, or null with a log line.
QimPtr<XImage> LoadAddonPicture(IXResourceManager* pResources, const char* pName)
{
    char path[512];
    const int n = std::snprintf(path, sizeof(path), "%sPellumAddons/%s.tga", GetResourceFolderPrefix(), pName);
    QimPtr<XImage> image;
    // snprintf returns the length it wanted to write, so a result of 512 or more means the path
    // was cut short. That is treated like a missing picture instead of loading a wrong name.
    if (n < 0 || static_cast<size_t>(n) >= sizeof(path) || !pResources ||
        QIM_FAILED(pResources->GetImage(path, image.Receive())) || !image) {
        WriteDebugOutputF("GameDataMan::BuildTeamSkin: no picture \"%s\"\n", pName);
        return nullptr;
    }
    return image;
}

// The image of the placeholder bitmap; the instance itself goes again at once.
QimPtr<XImage> PlaceholderImage(const char* pName)
{
    QimPtr<IXResourceInstance> instance;
    // The returned pointer is constructed before the local instance is destroyed, so the image is
    // already held when the instance lets go of it.
    if (QIM_SUCCEEDED(QimHelp::CreateResourceInstance(pName, instance.Receive(), 255, 0)) && instance &&
        instance->GetKind() == kResourceBitmap)
        if (XImage* image = static_cast<XBitmapInstance*>(instance.get())->GetImage()) return image;
    WriteDebugOutputF("GameDataMan::BuildTeamSkin: no placeholder bitmap \"%s\"\n", pName);
    return nullptr;
}

}  // namespace

// Dresses one team slot and puts the shader on the mesh, if there is one. The first call for a
// slot creates its shader and texture map; later calls repaint the same image, so a mesh that
// already uses the shader shows the new skin as well.
QimPtr<XSimpleShader> GameDataMan::BuildTeamSkin(uint32_t hat, uint32_t skin, uint32_t slot, BaseMesh* pMesh, bool poisoned)
{
    if (slot >= kNumTeamSlots) {
        WriteDebugOutputF("GameDataMan::BuildTeamSkin: team slot %u does not exist\n", slot);
        return nullptr;
    }
    const bool large = IsIPad();
    const char* size = large ? "Large" : "Small";
    char placeholder[64], picture[32];
    // The bundles count teams from 1: slot 0 on a phone gives "TeamSmall1SkinPlaceholder", and
    // poisoned slot 2 on a tablet gives "TeamLarge3PoisonPlaceholder".
    std::snprintf(placeholder, sizeof(placeholder), poisoned ? "Team%s%uPoisonPlaceholder" : "Team%s%uSkinPlaceholder", size,
                  slot + 1);
    // The poisoned picture is the same for every skin number. A plain skin 3 on a phone reads
    // "SkinSmall03".
    if (poisoned) std::snprintf(picture, sizeof(picture), "Poison%sSkin", size);
    else std::snprintf(picture, sizeof(picture), "Skin%s%02u", size, skin);
    TeamSkinSlot& s = m_TeamSkins[poisoned ? slot + kNumTeamSlots : slot];

    if (!s.pShader) {
        QimPtr<XImage> image = PlaceholderImage(placeholder);
        QimPtr<XSimpleShader> shader = QimNewContainer<XSimpleShader>();
        QimPtr<XOglTextureMap> map = QimNewContainer<XOglTextureMap>();
        // Nothing has been stored in the slot yet, so a later call starts again from the
        // beginning.
        if (!image || !shader || !map) return nullptr;
        // Takes over the settings of the shader the mesh wears now; its first texture stage is
        // then replaced by the slot's own map.
        if (XSimpleShader* current = pMesh ? pMesh->GetTextureOverride() : nullptr) XContainer::CopyFrom(shader, current);
        map->SetEnable(true);
        map->SetAddressModeS(kAddressModeClamp);
        map->SetAddressModeT(kAddressModeClamp);
        map->SetTexture(image);
        if (QIM_FAILED(shader->SetFirstTextureStage(map))) return nullptr;
        // Shader and map are stored together, after the last step that can fail. The test of
        // pShader above therefore also vouches for pTextureMap.
        s.pShader = shader;
        s.pTextureMap = map;
    }

    XImage* target = s.pTextureMap->GetTexture();
    QimPtr<IXResourceManager> resources = GetResourceManager();
    // The skin goes first because it covers the old pixels, including an earlier hat. If its
    // picture cannot be loaded, the old pixels stay and the hat is still tried.
    if (QimPtr<XImage> skinPicture = LoadAddonPicture(resources, picture)) CopySkinImage(target, skinPicture);
    // Hat 0 means bareheaded. Hat 7 loads "hat007" on a phone and "hat007ipad" on a tablet.
    if (hat) {
        char name[32];
        std::snprintf(name, sizeof(name), large ? "hat%03uipad" : "hat%03u", hat);
        if (QimPtr<XImage> hatPicture = LoadAddonPicture(resources, name)) CopyHatImage(target, hatPicture);
    }
    // The pictures are wanted only for the copy.
    if (resources) resources->Purge(false);
    // The pixels were changed in place, so the renderer has to be told before it uploads them
    // again.
    target->MarkChanged();
    if (pMesh) pMesh->SetTextureOverride(s.pShader);
    return s.pShader;
}

QimPtr<XSimpleShader> GameDataMan::GetTeamSkinShader(uint32_t slot) const
{
    // Accepts the poisoned entries too, at slot + 4. The result is null until BuildTeamSkin has
    // filled the entry.
    return slot < kNumTeamSkins ? m_TeamSkins[slot].pShader : nullptr;
}

bool GameDataMan::CopySkinImage(XImage* pSlot, const XImage* pPicture)
{
    if (!pSlot || !pPicture) return false;
    if (pSlot->GetFormat() != pPicture->GetFormat()) {
        WriteDebugOutputF("GameDataMan::CopySkinImage: \"%s\" is of format %d, the skin of %d; not copied\n",
                          pPicture->GetName().c_str(), static_cast<int>(pPicture->GetFormat()), static_cast<int>(pSlot->GetFormat()));
        return false;
    }
    // Copies one flat block without looking at strides, so both images need the same row layout.
    // The smaller size bounds the copy, and a shorter picture leaves the tail of the slot as it
    // was.
    const uint32_t bytes = std::min(pSlot->GetData().GetCount(), pPicture->GetData().GetCount());
    uint8_t* out = bytes ? pSlot->MakeDataWritable() : nullptr;
    if (bytes && !out) return false;
    if (bytes) std::memcpy(out, pPicture->GetData().GetData(), bytes);
    XPalette* to = pSlot->GetPalette();
    const XPalette* from = pPicture->GetPalette();
    // Palette pixels are indices, so without the picture's palette they would show the colours of
    // the old one.
    if (pSlot->GetFormat() == kImageFormat_P8 && to && from) {
        const uint32_t entries = std::min(to->GetData().GetCount(), from->GetData().GetCount());
        // Asks for the palette's present size, while the smaller count limits what is overwritten.
        if (uint8_t* p = entries ? to->GetData().MakeWritable(to->GetData().GetCount()) : nullptr)
            std::memcpy(p, from->GetData().GetData(), entries);
    }
    return true;
}

// Copies the hat as an opaque rectangle, alpha included, with no blending. True also covers the
// case where there is nothing to paint; false means a null image, a wrong format, too little data
// or a buffer that cannot be written.
bool GameDataMan::CopyHatImage(XImage* pSlot, const XImage* pHat)
{
    if (!pSlot || !pHat) return false;
    const ImageFormat formats[2] = {pSlot->GetFormat(), pHat->GetFormat()};
    for (ImageFormat f : formats)
        if (f != kImageFormat_A8R8G8B8 && f != kImageFormat_X8R8G8B8) {
            WriteDebugOutputF("GameDataMan::CopyHatImage: \"%s\" needs four bytes a pixel in both images; not copied\n",
                              pHat->GetName().c_str());
            return false;
        }
    const bool tablet = IsIPad();
    const uint32_t column = tablet ? 0 : kPhoneHatColumn, row = tablet ? kTabletHatRow : 0;
    const uint32_t width = pSlot->GetWidth(), height = pSlot->GetHeight();
    // Has to precede the subtractions below, which are unsigned and would wrap if the hat's corner
    // lay outside the skin.
    if (column >= width || row >= height || pSlot->GetStrides().GetCount() == 0 || pHat->GetStrides().GetCount() == 0) return true;
    // Clips the hat to the skin: on a phone skin 256 pixels wide, at most 256 - 128 = 128 columns
    // are copied.
    const uint32_t across = std::min<uint32_t>(pHat->GetWidth(), width - column);
    const uint32_t down = std::min<uint32_t>(pHat->GetHeight(), height - row);
    const uint32_t slotStride = pSlot->GetStrides()[0], hatStride = pHat->GetStrides()[0];
    // Both layouts must really hold the rows read and written.
    if (uint64_t{row + down} * slotStride > pSlot->GetData().GetCount() || uint64_t{down} * hatStride > pHat->GetData().GetCount())
        return false;
    uint8_t* out = down && across ? pSlot->MakeDataWritable() : nullptr;
    // A null pointer has two causes: an empty area, which counts as success, and a failed request
    // for writable data.
    if (!out) return down == 0 || across == 0;
    const uint8_t* in = pHat->GetData().GetData();
    // Goes row by row because the two strides may differ. On a tablet with a slot stride of 1024
    // bytes, the first hat row lands at byte 128 * 1024 = 131072; on a phone each row starts 128 *
    // 4 = 512 bytes in.
    for (uint32_t r = 0; r < down; ++r)
        std::memcpy(out + size_t{row + r} * slotStride + size_t{column} * 4, in + size_t{r} * hatStride, size_t{across} * 4);
    return true;
}
