// The window tree: the hit test with its offers to the screen, the highlight and its
// navigation, pad events through windows and groups, hot-spot records, removal, and the
// queued callbacks that a window leaving the tree takes with it.
#include <gtest/gtest.h>

#include "frontend/framework/BaseScreen.h"
#include "tests/frontend/FrontendTest.h"

namespace {

using Windows = FrontendTest;

struct HitCase {
    float x, y;
    const char* hitOwner;  // null: nothing hit
    int32_t hitSpot;
    const char* outId;
    uint32_t offers;
    const char* nearestOwner;  // the best offer, or null
    float nearestDistance;
};

// root
//   A (100, 100): hot spot 0 at (0, 0) 40 x 20, then hot spot 1 at (10, 0) 20 x 20
//     A1 (10, 0): hot spot 0 10 x 10
//   B (200, 100) and C (200, 100): hot spot 0 40 x 40 each
//   D (300, 200): hot spot 0 disabled at (0, 25), hot spot 2 without callback at (0, 30), the
//     drag region 6 without callback at (0, 0), all 20 x 20
//   E (400, 50), disabled: E1 (0, 0) with hot spot 0 20 x 20
TEST_F(Windows, TheHitTestPrefersChildrenEarlierChildrenAndLaterHotSpotsAndOffersTheRest)
{
    BaseWindow* a = Add(root, "A", 100, 100);
    a->AddHotSpot(0, true, Ping(), 0, 0, 40, 20);
    a->AddHotSpot(1, true, Ping(), 10, 0, 20, 20);
    Add(a, "A1", 10, 0)->AddHotSpot(0, true, Ping(), 0, 0, 10, 10);
    Add(root, "B", 200, 100)->AddHotSpot(0, true, Ping(), 0, 0, 40, 40);
    Add(root, "C", 200, 100)->AddHotSpot(0, true, Ping(), 0, 0, 40, 40);
    BaseWindow* d = Add(root, "D", 300, 200);
    d->AddHotSpot(0, false, Ping(), 0, 25, 20, 20);
    d->AddHotSpot(2, true, nullptr, 0, 30, 20, 20);
    d->AddHotSpot(kDragHotSpot, true, nullptr, 0, 0, 20, 20);
    BaseWindow* e = Add(root, "E", 400, 50);
    e->m_bEnabled = 0;
    Add(e, "E1", 0, 0)->AddHotSpot(0, true, Ping(), 0, 0, 20, 20);

    const HitCase cases[] = {
        {80, 90, "A", 0, "A", 2, "A", 20.0f},        // a corner of the rectangle is inside it
        {120, 110, "A", 1, "A", 1, "A1", 7.0710678f},  // on both of A's: the later one
        {110, 100, "A1", 0, "A1", 0, nullptr, 0},     // the child over its parent
        {200, 100, "B", 0, "B", 3, "A", 80.0f},       // the earlier of two children
        {300, 200, nullptr, 0, "root", 6, "D", 0.0f},  // the drag region is offered, never hit
        {300, 230, nullptr, 0, "root", 6, "D", 20.0f},  // disabled and callbackless: no offers
        {400, 50, nullptr, 0, "root", 6, "D", 166.43317f},  // a disabled window hides its subtree
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        BaseScreen screen;
        XString id;
        WindowHotSpot* hit = root->HitTestTree(&screen, c.x, c.y, &id);
        if (c.hitOwner) {
            ASSERT_TRUE(hit);
            EXPECT_STREQ(hit->pOwner->m_Id.c_str(), c.hitOwner);
            EXPECT_EQ(hit->nId, c.hitSpot);
        } else {
            EXPECT_EQ(hit, nullptr);
        }
        EXPECT_STREQ(id.c_str(), c.outId);
        EXPECT_EQ(screen.m_nOffers, c.offers);
        if (c.nearestOwner) {
            ASSERT_TRUE(screen.m_pNearestHotSpot);
            EXPECT_STREQ(screen.m_NearestId.c_str(), c.nearestOwner);
            EXPECT_EQ(screen.m_pNearestHotSpot->pOwner->m_Id, screen.m_NearestId);
            EXPECT_NEAR(screen.m_fNearestDistance, c.nearestDistance, 1e-4);
        }
    }
    BaseScreen screen;
    root->HitTestTree(&screen, 300, 200, nullptr);
    ASSERT_TRUE(screen.m_pNearestHotSpot);
    EXPECT_EQ(screen.m_pNearestHotSpot->nId, kDragHotSpot);
}

struct Sibling {
    const char* id;
    float x, y;
    uint8_t selectable;
    const char* parent;  // null: the mover's parent
};
struct NavigationCase {
    const char* name;
    std::vector<Sibling> siblings;
    const char* highlighted;
};

// The mover M sits at (0, 0) in P at (100, 100), first of P's children and highlighted; a
// right press reaches it from the root.
TEST_F(Windows, ARightPressMovesTheHighlightToTheNearestSelectableSiblingWithin45Degrees)
{
    const NavigationCase cases[] = {
        {"30 degrees off is taken", {{"R30", 43.30127f, 25.0f, 1, nullptr}}, "R30"},
        {"60 degrees off never is, nearer or not", {{"R60", 5.0f, 8.660254f, 1, nullptr}, {"Far", 200, 0, 1, nullptr}}, "Far"},
        {"the earlier of two at the same distance", {{"Upper", 50, 10, 1, nullptr}, {"Lower", 50, -10, 1, nullptr}}, "Upper"},
        {"the nearest selectable one", {{"Fixed", 20, 0, 0, nullptr}, {"Open", 40, 0, 1, nullptr}}, "Open"},
        {"the right side only", {{"Left", -10, 0, 1, nullptr}, {"Right", 60, 0, 1, nullptr}}, "Right"},
        {"never one at the mover's own position", {{"Same", 0, 0, 1, nullptr}}, "M"},
        {"one step per press, though the highlight lands before a later sibling",
         {{"B", 50, 0, 1, nullptr}, {"C", 100, 0, 1, nullptr}}, "B"},
        {"never a window of another subtree", {{"Q", 200, 0, 0, nullptr}, {"K", -150, 0, 1, "Q"}}, "M"},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseWindow* p = Add(root, "P", 100, 100);
        BaseWindow* m = Add(p, "M", 0, 0);
        m->m_bSelectable = 1;
        m->m_bHighlighted = 1;
        for (const Sibling& s : c.siblings) {
            BaseWindow* w = Add(s.parent ? p->FindWindow(s.parent) : p, s.id, s.x, s.y);
            w->m_bSelectable = s.selectable;
        }
        m->SetRightCallback(Ping());
        root->DispatchPadEvent(kPadEventRight);
        BaseWindow* now = root->FindHighlighted();
        ASSERT_TRUE(now);
        EXPECT_STREQ(now->m_Id.c_str(), c.highlighted);
        int highlighted = 0;
        for (uint32_t i = 0; i < p->GetChildCount(); ++i) highlighted += p->GetChild(static_cast<int32_t>(i))->m_bHighlighted;
        EXPECT_EQ(highlighted, 1) << "one window holds the highlight";
        EXPECT_EQ(frontend->GetQueuedCount(), 1u) << "the mover's right callback, once";
        frontend->Update(0);
        root->RemoveChildByName("P");
    }
}

TEST_F(Windows, EnterHighlightsTheLastSelectableChildAndAHiddenHighlightPassesEventsOn)
{
    BaseWindow* p = Add(root, "P", 0, 0);
    p->m_bHighlighted = 1;
    p->m_pCallbacks[kEnterCallback] = Named("enter P");
    for (const char* id : {"a", "b", "c"}) Add(p, id, 0, 0)->m_bSelectable = id[0] != 'c';
    root->DispatchPadEvent(kPadEventEnter);
    EXPECT_FALSE(p->IsHighlighted());
    EXPECT_TRUE(p->FindWindow("b")->IsHighlighted()) << "the last selectable child, not the first";
    EXPECT_FALSE(p->FindWindow("a")->IsHighlighted());
    frontend->Update(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"enter P"});

    // W holds the highlight but is hidden: the cross press goes on to its highlighted group G,
    // whose own action runs after the routing whatever it finds.
    log = {};
    BaseWindow* w = Add(root, "W", 0, 0);
    w->m_bHighlighted = 1;
    w->m_bVisible = 0;
    w->SetCrossCallback(Named("cross W"));
    BaseWindow* g = Add(w, "G", 0, 0, CLSID_GroupWindow);
    g->m_bHighlighted = 1;
    g->SetCrossCallback(Named("cross G"));
    p->FindWindow("b")->m_bHighlighted = 0;
    root->DispatchPadEvent(kPadEventCross);
    frontend->Update(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"cross G"});
}

TEST_F(Windows, AGroupHoldingTheHighlightRunsItsDirectionPageAndButtonActionsTwice)
{
    BaseWindow* g = Add(root, "G", 0, 0, CLSID_GroupWindow);
    g->m_bHighlighted = 1;
    struct EventCase {
        PadEvent event;
        WindowCallback callback;
        size_t runs;
    };
    const EventCase cases[] = {
        {kPadEventEnter, kEnterCallback, 1},       {kPadEventExtra, kExtraCallback, 1},
        {kPadEventUp, kUpCallback, 2},             {kPadEventDown, kDownCallback, 2},
        {kPadEventLeft, kLeftCallback, 2},         {kPadEventRight, kRightCallback, 2},
        {kPadEventPageUp, kPageUpCallback, 2},     {kPadEventPageDown, kPageDownCallback, 2},
        {kPadEventSquare, kSquareCallback, 2},     {kPadEventCircle, kCircleCallback, 2},
        {kPadEventTriangle, kTriangleCallback, 2}, {kPadEventCross, kCrossCallback, 2},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.callback);
        log = {};
        g->m_pCallbacks[c.callback] = Ping();
        root->DispatchPadEvent(c.event);
        frontend->Update(0);
        EXPECT_EQ(log.lines.size(), c.runs);
        g->m_pCallbacks[c.callback] = nullptr;
    }
}

TEST_F(Windows, AddingAHotSpotOfAnIdThatExistsReplacesItInPlaceAndTheCrossCallbackReachesHotSpot0)
{
    BaseWindow* w = Add(root, "W", 0, 0);
    w->AddHotSpot(3, true, Ping(), 1, 2, 10, 20);
    const QimPtr<FrontEndCallback> old = Ping();
    w->AddHotSpot(0, true, old, 0, 0, 8, 8);
    WindowHotSpot* main = w->FindHotSpot(0);
    main->bTapped = main->bPressed = 1;
    const QimPtr<FrontEndCallback> fresh = Ping();
    w->AddHotSpot(0, false, fresh, 5, 6, 30, 12);
    ASSERT_EQ(w->GetHotSpots().size(), 2u);
    EXPECT_EQ(w->FindHotSpotIndex(0), 1);
    const WindowHotSpot& replaced = w->GetHotSpots()[1];
    EXPECT_EQ(replaced.bEnabled, 0);
    EXPECT_EQ(replaced.bTapped, 0);
    EXPECT_EQ(replaced.bPressed, 0);
    EXPECT_EQ(replaced.offset.x, 5.0f);
    EXPECT_EQ(replaced.offset.y, 6.0f);
    EXPECT_EQ(replaced.fHalfWidth, 15.0f);
    EXPECT_EQ(replaced.fHalfHeight, 6.0f);
    EXPECT_EQ(replaced.pCallback.get(), fresh.get());
    EXPECT_EQ(old->GetRefCount(), 1) << "the replaced callback was let go";

    const QimPtr<FrontEndCallback> cross = Ping();
    w->SetCrossCallback(cross);
    EXPECT_EQ(w->m_pCallbacks[kCrossCallback].get(), cross.get());
    EXPECT_EQ(w->FindHotSpot(0)->pCallback.get(), cross.get());
    EXPECT_EQ(w->FindHotSpot(3)->pCallback->GetRefCount(), 1);
    EXPECT_EQ(cross->GetRefCount(), 3);
}

TEST_F(Windows, RemoveFromParentRemovesThisWindowAndRemoveChildByNameTheFirstOfTheName)
{
    BaseWindow* first = Add(root, "NOT_SET_ID", 0, 0);
    BaseWindow* second = Add(root, "NOT_SET_ID", 0, 0);
    const QimPtr<BaseWindow> keep = first;
    second->RemoveFromParent();
    ASSERT_EQ(root->GetChildCount(), 1u);
    EXPECT_EQ(root->GetChild(0), first);
    EXPECT_EQ(first->GetParent(), root.get()) << "still in the task tree";
    EXPECT_EQ(root->GetChild(-1), nullptr);

    Add(root, "named", 0, 0);
    Add(root, "NOT_SET_ID", 0, 0);
    root->RemoveChildByName("NOT_SET_ID");
    ASSERT_EQ(root->GetChildCount(), 2u);
    EXPECT_STREQ(root->GetChild(0)->m_Id.c_str(), "named");
    EXPECT_STREQ(root->GetChild(1)->m_Id.c_str(), "NOT_SET_ID");
    EXPECT_EQ(first->GetParentWindow(), nullptr);
    EXPECT_EQ(first->GetParent(), nullptr);
}

// A window's callbacks aimed at it wait in the queue; it leaves the tree (and, as nothing else
// holds it, goes) before the queue runs. Under the address sanitizer a run would be caught.
TEST_F(Windows, AWindowLeavingTheTreeDropsTheQueuedCallbacksAimedAtItTwinsWhole)
{
    BaseWindow* w = Add(root, "W", 0, 0);
    w->m_bVisible = 0;
    const QimPtr<FrontEndCallback> show = GenericCallback::ZeroParam<BaseWindow>::Make(w, &BaseWindow::Show);
    const QimPtr<FrontEndCallback> twinFirst = GenericCallback::TwinCallback::Make(show, Named("after W"));
    const QimPtr<FrontEndCallback> twinSecond = GenericCallback::TwinCallback::Make(Named("before W"), show);
    const QimPtr<FrontEndCallback> other = Named("other");
    EXPECT_TRUE(twinFirst->IsAimedAt(w));
    EXPECT_TRUE(twinSecond->IsAimedAt(w));
    EXPECT_FALSE(other->IsAimedAt(w));
    for (FrontEndCallback* c : {show.get(), twinFirst.get(), other.get(), twinSecond.get()}) c->Trigger("W", -1);
    ASSERT_EQ(frontend->GetQueuedCount(), 4u);
    root->RemoveChildByName("W");
    EXPECT_EQ(root->GetChildCount(), 0u);
    EXPECT_EQ(frontend->GetQueuedCount(), 1u);
    frontend->Update(0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"other"});
}

TEST_F(Windows, EveryWindowIsOutOfTheSnapshotsAndOnlyRootsAreSelectable)
{
    const std::pair<const GUID*, uint8_t> classes[] = {
        {&CLSID_BaseWindow, 0}, {&CLSID_RootWindow, 1}, {&CLSID_GroupWindow, 0}, {&CLSID_MeshWindow, 0}};
    for (const auto& [clsid, selectable] : classes) {
        QimPtr<BaseWindow> w = static_cast<BaseWindow*>(CreateTaskObject(*clsid));
        ASSERT_TRUE(w);
        SCOPED_TRACE(w->GetClass()->GetName());
        EXPECT_EQ(w->m_uGroups, 0u);
        EXPECT_EQ(w->m_bSelectable, selectable);
        EXPECT_EQ(w->m_bEnabled, 1u);
        EXPECT_EQ(w->m_bVisible, 1u);
        EXPECT_EQ(w->m_bOnShownPage, 1u);
        EXPECT_EQ(w->m_bHighlighted, 0u);
        EXPECT_EQ(w->m_DisabledColour.a, 100u);
    }
    EXPECT_EQ(g_pTaskMan->m_bTreeChanged, 0u);
    Add(root, "new", 0, 0);
    EXPECT_EQ(g_pTaskMan->m_bTreeChanged, 1u);
    g_pTaskMan->TimedUpdate(0);
    EXPECT_EQ(g_pTaskMan->m_bTreeChanged, 0u);
}

}  // namespace
