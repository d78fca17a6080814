#include "tests/frames/WindowTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/items/EditMenuItem.h"
#include "frontend/framework/items/TextMenuItem.h"
#include "frontend/framework/popups/PopupWindow.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/StaticGraphics.h"
#include "frontend/framework/windows/StaticText.h"
#include "frontend/framework/windows/WindowBox.h"
#include "frontend/modes/ShopIcon.h"
#include "frontend/modes/StaticWeaponEdit.h"
#include "src/app/input/XTouchQueue.h"

namespace {

// Layout units (480 x 272, y up, from the centre) to the portrait points of the touch queue:
// the landscape x is the point's y from the left edge, the landscape y its x from the bottom
// edge. The screen tests a finger 15 units above where it lies, so the finger goes down that
// much lower.
constexpr float kHalfWidth = 240.0f, kHalfHeight = 136.0f;
// The page slider's dots: 21 units above the bottom edge, 28 apart up to ten pages and 11.2
// apart (2 lower) from eleven, centred on the screen.
constexpr float kDotY = 21.0f - kHalfHeight;

void Line(std::string* pOut, int depth, const std::string& text)
{
    pOut->append(static_cast<size_t>(depth) * 2, ' ');
    *pOut += text;
    *pOut += '\n';
}

std::string Quoted(const char* pText) { return std::string("\"") + pText + "\""; }

// What the window shows of its own: its text, title or picture, a shop icon's price and
// state, a weapon editor's padlock or its ammunition and delay.
std::string Shows(BaseWindow* w)
{
    if (auto* t = dynamic_cast<EditMenuItem*>(w))
        return " text " + Quoted(t->m_Text.c_str()) + " value " + Quoted(t->m_Value.c_str());
    if (auto* t = dynamic_cast<TextMenuItem*>(w)) return " text " + Quoted(t->m_Text.c_str());
    if (auto* t = dynamic_cast<StaticText*>(w)) return " text " + Quoted(t->m_Text.c_str());
    if (auto* p = dynamic_cast<PopupWindow*>(w)) return " text " + Quoted(p->m_Text.c_str());
    if (auto* b = dynamic_cast<WindowBox*>(w)) return " title " + Quoted(b->m_Title.c_str());
    if (auto* g = dynamic_cast<StaticGraphics*>(w)) return " picture " + Quoted(g->m_Resource.c_str());
    if (auto* s = dynamic_cast<ShopIcon*>(w))
        return " price " + Quoted(s->m_ShownPrice.c_str()) + (s->m_bSold ? " sold" : "") +
               (s->m_bLocked ? " locked" : "");
    if (auto* e = dynamic_cast<StaticWeaponEdit*>(w)) {
        if (e->m_bLocked) return " locked";
        return " ammo " + std::to_string(e->m_pAmmo ? *e->m_pAmmo : 0) + " delay " +
               std::to_string(e->m_pDelay ? *e->m_pDelay : 0);
    }
    return "";
}

void DumpWindow(BaseWindow* w, int depth, std::string* pOut)
{
    Line(pOut, depth,
         std::string(w->GetClass()->GetName()) + " " + Quoted(w->m_Id.c_str()) +
             (w->IsVisible() ? " shown" : " hidden") + (w->m_bEnabled ? "" : " off") + Shows(w));
    for (uint32_t i = 0; i < w->GetChildCount(); ++i) DumpWindow(w->GetChild(static_cast<int32_t>(i)), depth + 1, pOut);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFile(const std::string& path, bool* pFound)
{
    std::ifstream in(path, std::ios::binary);
    *pFound = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A finger down at the point, held two frames (the screen tests it on the second), looked at
// while it is held, and lifted with a frame.
template <class F>
void Touch(GameRun& run, float x, float y, F whileHeld)
{
    QueueTouchBegan(1, y + kHalfHeight, x + kHalfWidth);
    run.RunFrame();
    run.RunFrame();
    run.WithGame(whileHeld);
    QueueTouchEnded(1);
    run.RunFrame();
}

// Shares of a hot spot's half width from its centre, in the order a tap tries them.
constexpr float kAcross[] = {0.0f, -0.5f, 0.5f, -0.75f, 0.75f, -0.25f, 0.25f};

// The hot spot a finger tested at the point hits, in the order the screen tests its trees: a
// modal window alone (tested without the lift), else the overlay before the pages.
WindowHotSpot* HitOnScreen(BaseScreen* pScreen, float x, float y)
{
    if (pScreen->m_pModalWindow) return pScreen->m_pModalWindow->HitTestTree(nullptr, x, y, nullptr);
    WindowHotSpot* hit =
        pScreen->m_pOverlayRoot ? pScreen->m_pOverlayRoot->HitTestTree(nullptr, x, y, nullptr) : nullptr;
    return hit ? hit : pScreen->m_pPageRoot ? pScreen->m_pPageRoot->HitTestTree(nullptr, x, y, nullptr) : nullptr;
}

}  // namespace

BaseScreen* ShownScreen() { return g_pFrontendMan ? g_pFrontendMan->GetCurrentScreen() : nullptr; }

std::string ShownScreenName()
{
    BaseScreen* screen = ShownScreen();
    return screen ? screen->GetClass()->GetName() : "none";
}

BaseWindow* FindShownWindow(const char* pId)
{
    BaseScreen* screen = ShownScreen();
    if (!screen) return nullptr;
    BaseWindow* w = screen->m_pOverlayRoot ? screen->m_pOverlayRoot->FindWindow(pId) : nullptr;
    return w ? w : screen->m_pPageRoot ? screen->m_pPageRoot->FindWindow(pId) : nullptr;
}

std::string DumpShownScreen()
{
    BaseScreen* screen = ShownScreen();
    if (!screen) return "no screen\n";
    std::string out = std::string("screen ") + screen->GetClass()->GetName() + " page " +
                      std::to_string(screen->m_uCurrentPage) + " of " + std::to_string(screen->m_uPageCount) + "\n";
    for (RootWindow* root : {screen->m_pOverlayRoot.get(), screen->m_pPageRoot.get()})
        if (root) DumpWindow(root, 0, &out);
    return out;
}

std::string DiffLines(const std::string& expected, const std::string& actual)
{
    if (expected == actual) return "";
    const std::vector<std::string> a = SplitLines(expected), b = SplitLines(actual);
    // The longest common subsequence of lines, from the ends.
    std::vector<std::vector<uint32_t>> common(a.size() + 1, std::vector<uint32_t>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) out += "  " + a[i++] + "\n", ++j;
        else if (i < a.size() && (j == b.size() || common[i + 1][j] >= common[i][j + 1])) out += "- " + a[i++] + "\n";
        else out += "+ " + b[j++] + "\n";
    }
    return out;
}

void ExpectWindowTree(const std::string& tree, const std::string& name)
{
    const std::string path = std::string(QIM_WINDOW_TREES_DIR "/") + name + ".txt";
    if (std::getenv("QIM_REWRITE_WINDOW_TREES")) {
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << tree;
        out.close();
        if (out) std::printf("rewrote %s\n", path.c_str());
        else ADD_FAILURE() << "could not write " << path;
        return;
    }
    bool found = false;
    const std::string kept = ReadFile(path, &found);
    if (!found) {
        ADD_FAILURE() << "no kept tree " << path << " (QIM_REWRITE_WINDOW_TREES=1 writes it); shown:\n" << tree;
        return;
    }
    const std::string diff = DiffLines(kept, tree);
    if (!diff.empty()) ADD_FAILURE() << "the window tree differs from " << path << " (- kept, + shown):\n" << diff;
}

bool TapShownWindow(GameRun& run, const char* pId, std::string* pWhy)
{
    float x = 0.0f, y = 0.0f;
    bool found = false;
    run.WithGame([&] {
        BaseScreen* screen = ShownScreen();
        BaseWindow* w = FindShownWindow(pId);
        WindowHotSpot* hot = w ? w->FindHotSpot(kMainHotSpot) : nullptr;
        if (!hot || !hot->bEnabled || !hot->pCallback || !w->IsVisible()) return;
        const XMath::XVector3f at = w->GetAbsoluteDisplayPosition();
        // The centre, or the first point across the hot spot that no other hot spot takes
        // first (a row's arrows lie over its middle).
        for (float share : kAcross) {
            const float hitX = at.x + hot->offset.x + share * hot->fHalfWidth, hitY = at.y + hot->offset.y;
            if (HitOnScreen(screen, hitX, hitY) != hot) continue;
            x = hitX;
            y = hitY - (screen->m_pModalWindow ? 0.0f : BaseScreen::kHitLift);
            found = true;
            return;
        }
    });
    if (!found) {
        *pWhy = std::string("no window \"") + pId + "\" takes a tap on the " + ShownScreenName();
        return false;
    }
    std::string pressed;
    float landedX = 0.0f, landedY = 0.0f;
    Touch(run, x, y, [&] {
        if (BaseScreen* screen = ShownScreen()) {
            pressed = screen->m_PressedId.c_str();
            landedX = screen->m_fTouchX;
            landedY = screen->m_fTouchY;
        }
    });
    if (pressed != pId) {
        *pWhy = std::string("the finger for \"") + pId + "\" at (" + std::to_string(x) + ", " + std::to_string(y) +
                ") landed at (" + std::to_string(landedX) + ", " + std::to_string(landedY) + ") and pressed \"" +
                pressed + "\" on the " + ShownScreenName();
        return false;
    }
    return true;
}

void TapLayoutPoint(GameRun& run, float x, float y)
{
    Touch(run, x, y, [] {});
}

bool TapPageDot(GameRun& run, uint32_t page, std::string* pWhy)
{
    uint32_t pages = 0;
    run.WithGame([&] {
        if (const BaseScreen* screen = ShownScreen()) pages = screen->m_uReachablePages;
    });
    if (page >= pages) {
        *pWhy = "the " + ShownScreenName() + " reaches " + std::to_string(pages) + " pages, not page " +
                std::to_string(page);
        return false;
    }
    const bool small = pages > 10;
    const float spacing = small ? 11.2f : 28.0f;
    const float x = (static_cast<float>(page) - static_cast<float>(pages - 1) / 2.0f) * spacing;
    const float y = kDotY - (small ? 2.0f : 0.0f) - BaseScreen::kHitLift;
    Touch(run, x, y, [] {});
    // The lift reaches the screen's touch step in the frame after.
    run.RunFrame();
    uint32_t shown = 0;
    run.WithGame([&] {
        if (const BaseScreen* screen = ShownScreen()) shown = screen->m_uCurrentPage;
    });
    if (shown == page) return true;
    *pWhy = "the dot of page " + std::to_string(page) + " left the " + ShownScreenName() + " on page " +
            std::to_string(shown);
    return false;
}
