// The generator's picture sets: the theme's ground texture and top-edge strip, its objects,
// and in a forts match the two fort pictures of the playing sides, read once per generation
// at the end of the mask copy inside a loading phase.
#include "game/data/setup/DeviceQueries.h"
#include "game/data/setup/GameDataMan.h"
#include "game/framework/LoadMan.h"
#include "game/world/background/BackgroundMan.h"
#include "game/world/generator/RandomLandscape.h"
#include "net/NetworkMan.h"
#include "src/core/object/QimDebug.h"

namespace {

// Successive high-resolution generations read objects files 1, 2 and 3 in turn.
uint32_t s_nObjectsFiles = 0;

const char* const kFortFolders[8] = {"Medieval", "Sport", "Manhattan", "Warzone",
                                     "Cheese",   "Construction", "DLC", "ExtraForts"};
const char* const kFortFiles[11] = {"Fort.Lup",  "Fort1.Lup", "Fort2.Lup", "Fort3.Lup", "Fort4.Lup", "Fort5.Lup",
                                    "Fort6.Lup", "Fort7.Lup", "Fort8.Lup", "Fort9.Lup", "Fort10.Lup"};

// A fort value from a peer's team data may be anything; past the table it is the first fort.
uint32_t FortOf(uint32_t fort) { return fort < RandomLandscape::kFortCount ? fort : 0; }

}  // namespace

XString RandomLandscape::GetFortFolder(uint32_t fort, bool hd)
{
    fort = FortOf(fort);
    XString folder;
    folder.Format("common:/%s/%s", hd ? "LandscapeHD" : "Landscape", kFortFolders[fort < 6 ? fort : (fort < 16 ? 6 : 7)]);
    return folder;
}

const char* RandomLandscape::GetFortFile(uint32_t fort)
{
    fort = FortOf(fort);
    return kFortFiles[fort < 6 ? 0 : (fort < 16 ? fort - 5 : fort - 15)];
}

uint32_t RandomLandscape::GetMatchThemeIndex() const
{
    const ThemeRecord* theme = g_pGameDataMan ? g_pGameDataMan->GetMatchTheme("RandomLandscape") : nullptr;
    return theme ? uint32_t(theme - g_pGameDataMan->GetThemes().data()) : 0;
}

uint32_t RandomLandscape::GetFortTeams(QimPtr<TeamData>* pTeams)
{
    uint32_t n = 0;
    NetworkMan* net = NetworkMan::GetInstance();
    if (net && net->TestFlag(kNetworkMatchOpen)) {
        tNetPlayer* players[kMaxFortTeams];
        for (uint32_t i = net->GetNumPlayers(); i-- > 0 && n < kMaxFortTeams;)
            if (tNetPlayer* p = net->GetPlayer(i); p && p->GetFlag(kNetPlayerJoined)) players[n++] = p;
        // Highest id first, so that every peer numbers the sides alike.
        for (uint32_t i = 0; i < n; ++i)
            for (uint32_t j = i + 1; j < n; ++j)
                if (players[j]->GetId() > players[i]->GetId()) std::swap(players[i], players[j]);
        uint32_t teams = 0;
        for (uint32_t k = 0; k < n; ++k) {
            QimPtr<TeamData> team = net->GetPlayerGameData<TeamData>(players[k]->GetPlayerKey());
            if (!team) continue;
            team->SetAlliedGroup((k & 1) + 1);
            net->SendGameDataToPlayer(players[k]->GetPlayerKey(), team);
            pTeams[teams++] = team;
        }
        return teams;
    }
    GameData* game = g_pGameDataMan ? g_pGameDataMan->GetGameData() : nullptr;
    for (uint32_t i = 0; game && i < game->m_Team.GetCount() && n < kMaxFortTeams; ++i)
        if (game->m_Team[i]) pTeams[n++] = game->m_Team[i];
    return n;
}

void RandomLandscape::LoadThemePictures()
{
    while (LoadPictureStep()) {
    }
}

bool RandomLandscape::LoadPictureStep()
{
    switch (m_LoadState) {
    case 1: m_LoadState = 2; [[fallthrough]];
    case 2:
        m_LoadState = g_pGameDataMan && g_pGameDataMan->GetSchemeGameType() == 1 ? 4 : 3;
        m_uPictureStep = 0;
        break;
    case 3:
    case 4: break;
    default: return false;
    }
    const bool hd = UseHDLandscape(true);
    const uint32_t step = m_uPictureStep++;
    // A forts match: fort A, fort B, the base set. Any other: the objects, the base set, then
    // the store's explosion, girder and boomerang shapes.
    const uint32_t files = m_LoadState == 4 ? 3 : 5;
    const uint32_t base = m_LoadState == 4 ? 2 : 1;
    XString folder;
    if (m_LoadState == 4 && step == 0) {
        QimPtr<TeamData> teams[kMaxFortTeams];
        const uint32_t n = GetFortTeams(teams);
        if (n > 0) {
            m_FortGroupA = teams[0]->GetAlliedGroup();
            m_FortIndexA = FortOf(teams[0]->GetFort());
        }
        for (uint32_t i = 1; i < n; ++i)
            if (teams[i]->GetAlliedGroup() != m_FortGroupA) {
                m_FortGroupB = teams[i]->GetAlliedGroup();
                m_FortIndexB = FortOf(teams[i]->GetFort());
                break;
            }
        folder.Format("%s/", GetFortFolder(m_FortIndexA, hd).c_str());
        LoadShapeSet(GetFortFile(m_FortIndexA), &m_FortSetA, folder.c_str());
    } else if (m_LoadState == 4 && step == 1) {
        folder.Format("%s/", GetFortFolder(m_FortIndexB, hd).c_str());
        LoadShapeSet(GetFortFile(m_FortIndexB), &m_FortSetB, folder.c_str());
    } else if (step == 0) {
        uint32_t number = 1;
        if (hd) number = s_nObjectsFiles++ % 3 + 1;
        XString file;
        file.Format("Objects0%u.Lup", number);
        LoadShapeSet(file.c_str(), &m_ObjectSet, nullptr);
    } else if (step == base) {
        const uint32_t theme = GetMatchThemeIndex();
        const ThemeRecord* record = g_pGameDataMan ? g_pGameDataMan->GetTheme(theme) : nullptr;
        m_ThemeBaseSets.resize(g_pGameDataMan ? g_pGameDataMan->GetThemes().size() : 1);
        m_sFolder.Format(hd ? "common:/LandscapeHD/%s/" : "common:/Landscape/%s/", record ? record->Name : "");
        if (theme < m_ThemeBaseSets.size()) LoadShapeSet("Base.Lup", &m_ThemeBaseSets[theme], nullptr);
    } else if (g_pGameDataMan && step == 2) {
        g_pGameDataMan->LoadExplosionShapes();
    } else if (g_pGameDataMan && step == 3) {
        g_pGameDataMan->LoadGirderShapes();
    } else if (g_pGameDataMan && step == 4) {
        g_pGameDataMan->LoadBoomerangShapes();
    }
    if (m_uPictureStep < files) return true;
    m_LoadState = 5;
    return false;
}

ShapeSet* RandomLandscape::LoadShapeSet(const char* pFile, ShapeSet* pSet, const char* pFolder)
{
    XString path;
    path.Format("%s%s", pFolder ? pFolder : m_sFolder.c_str(), pFile);
    // A set read in part keeps only its whole shapes; the passes check what they use.
    const bool read = pSet->Load(path.c_str(), true);
    if (!read) {
        if (g_pLoadMan) g_pLoadMan->EndLoading();
        return nullptr;
    }
    if (!g_bBackgroundRebuildPending && g_pLoadMan) g_pLoadMan->EndLoading();
    g_bBackgroundRebuildPending = false;
    return pSet;
}

void RandomLandscape::FreePictureSets()
{
    m_ObjectSet.Clear();
    m_FortSetA.Clear();
    m_FortSetB.Clear();
    for (ShapeSet& set : m_ThemeBaseSets) set.Clear();
}
