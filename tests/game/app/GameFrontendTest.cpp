// The game's answers to the front end: the pause-button rules (no turn-based status screen up,
// the landscape screen gone or suspended, and then by kind of match) and the models that screens
// add to their pages.
#include <gtest/gtest.h>

#include <optional>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/windows/RootWindow.h"
#include "game/app/GameFrontend.h"
#include "game/data/logic/TurnLogic.h"
#include "game/screens/match/AsyncAbortScreen.h"
#include "game/screens/match/AsyncResultsScreen.h"
#include "game/screens/match/AsyncSendingScreen.h"
#include "game/screens/match/LandscapeScreen.h"
#include "tests/net/async/AsyncMatchScope.h"
#include "net/NetworkMan.h"
#include "tests/game/world/mesh/BaseMeshTest.h"

namespace {

// kUp is a screen that has been initialised and not yet answered; kDone is one that has also had
// the call that finishes it.
enum class Status { kNone, kUp, kDone };
// kSuspendedReady is a suspended screen that is finished and accepted as well; only the network
// cases tell it apart from kSuspended.
enum class Landscape { kNone, kActive, kSuspended, kSuspendedReady };
enum class Async { kNone, kLocalTurn, kOpponentTurn };
// Stands for having no TurnLogic object at all, which is a different case from any state number.
// The states in the table are all positive, so -1 cannot clash with one.
constexpr int kNoTurnLogic = -1;

// One row of the pause table: the objects that exist while the question is asked, the state they
// are in, and the answer expected. turnState counts only when it is not kNoTurnLogic.
struct PauseCase {
    const char* name;
    Status sending, results, abort;
    Landscape landscape;
    bool network;
    Async async;
    int turnState;
    bool allowed;
};

// The turn-based status screens of the case, live from their activation; done ones answered.
class StatusScreens {
public:
    // A screen whose status is kNone is never constructed. The others are built in place and
    // initialised, and a done one is then finished in its own way: the sending and abort screens
    // by OnExit, the results screen by a tick.
    explicit StatusScreens(const PauseCase& c)
    {
        if (c.sending != Status::kNone) {
            m_sending.emplace().Init();
            if (c.sending == Status::kDone) m_sending->OnExit();
        }
        if (c.results != Status::kNone) {
            m_results.emplace().Init();
            if (c.results == Status::kDone) m_results->OnTick();
        }
        if (c.abort != Status::kNone) {
            m_abort.emplace().Init();
            if (c.abort == Status::kDone) m_abort->OnExit();
        }
    }
    // Shuts down each screen that was made, answered or not, while it still exists; the optionals
    // destroy the screens only after this body has run.
    ~StatusScreens()
    {
        if (m_sending) m_sending->Shutdown();
        if (m_results) m_results->Shutdown();
        if (m_abort) m_abort->Shutdown();
    }

private:
    // Optionals, so that a case can leave a screen out entirely instead of holding an idle one.
    std::optional<AsyncSendingScreen> m_sending;
    std::optional<AsyncResultsScreen> m_results;
    std::optional<AsyncAbortScreen> m_abort;
};

// MatchAllowsPause is given no arguments, so each case sets up its match by creating the objects
// themselves. They are locals of the loop body and go away in reverse order at its end, which
// keeps one case from leaking into the next.
TEST(GameFrontend, ThePauseButtonFollowsTheMatchRules)
{
    using S = Status;
    using L = Landscape;
    using A = Async;
    // Most rows change one thing from a plain match, so a failure points at a single rule. The
    // rows for states 15, 16 and 17 pin the opponent's turn to exactly 16. The network row with
    // state 3 on the opponent's turn shows that the turn state has no say there, since state 3
    // refuses the pause on a local turn without a network.
    const PauseCase cases[] = {
        {"a plain match", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kNone, kNoTurnLogic, true},
        {"the sending screen up", S::kUp, S::kNone, S::kNone, L::kNone, false, A::kNone, kNoTurnLogic, false},
        {"the sending screen answered", S::kDone, S::kNone, S::kNone, L::kNone, false, A::kNone, kNoTurnLogic, true},
        {"the results screen up", S::kNone, S::kUp, S::kNone, L::kNone, false, A::kNone, kNoTurnLogic, false},
        {"the results screen done", S::kNone, S::kDone, S::kNone, L::kNone, false, A::kNone, kNoTurnLogic, true},
        {"the abort screen up", S::kNone, S::kNone, S::kUp, L::kNone, false, A::kNone, kNoTurnLogic, false},
        {"the abort screen done", S::kNone, S::kNone, S::kDone, L::kNone, false, A::kNone, kNoTurnLogic, true},
        {"the landscape screen running", S::kNone, S::kNone, S::kNone, L::kActive, false, A::kNone, kNoTurnLogic,
         false},
        {"the landscape screen suspended", S::kNone, S::kNone, S::kNone, L::kSuspended, false, A::kNone, kNoTurnLogic,
         true},
        {"network, no landscape screen", S::kNone, S::kNone, S::kNone, L::kNone, true, A::kNone, kNoTurnLogic, true},
        {"network, landscape not ready", S::kNone, S::kNone, S::kNone, L::kSuspended, true, A::kNone, kNoTurnLogic,
         false},
        {"network, landscape ready", S::kNone, S::kNone, S::kNone, L::kSuspendedReady, true, A::kNone, kNoTurnLogic,
         true},
        {"network ignores the turn-based rules", S::kNone, S::kNone, S::kNone, L::kNone, true, A::kOpponentTurn, 3,
         true},
        {"turn-based without turn logic", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kLocalTurn, kNoTurnLogic,
         true},
        {"turn-based, state 3", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kLocalTurn, 3, false},
        {"turn-based, state 4", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kLocalTurn, 4, true},
        {"opponent's turn, state 16", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kOpponentTurn, 16, true},
        {"opponent's turn, state 15", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kOpponentTurn, 15, false},
        {"opponent's turn, state 17", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kOpponentTurn, 17, false},
        {"opponent's turn without turn logic", S::kNone, S::kNone, S::kNone, L::kNone, false, A::kOpponentTurn,
         kNoTurnLogic, false},
    };
    const GameFrontend game;
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be a named local: a temporary would shut the screens down again before the question
        // is asked.
        const StatusScreens screens(c);
        std::optional<LandscapeScreen> landscape;
        if (c.landscape != L::kNone) {
            landscape.emplace();
            // Every landscape case but kActive is suspended. The next line sets finished and
            // accepted together, so the table does not cover one without the other.
            landscape->m_bSuspended = c.landscape != L::kActive;
            landscape->m_bFinished = landscape->m_bAccepted = c.landscape == L::kSuspendedReady;
        }
        std::optional<NetworkMan> network;
        if (c.network) {
            network.emplace();
            // The manager alone is not the network case; the open-match flag is set as well.
            network->SetFlagsForTests({kNetworkMatchOpen});
        }
        std::optional<AsyncMatchScope> async;
        // True makes the local player the active one, false the opponent.
        if (c.async != A::kNone) async.emplace().PlayAsActive(c.async == A::kLocalTurn);
        std::optional<TurnLogic> turn;
        if (c.turnState != kNoTurnLogic) {
            turn.emplace();
            turn->m_State.uState = static_cast<uint32_t>(c.turnState);
        }
        EXPECT_EQ(game.MatchAllowsPause(), c.allowed);
    }
}

// Gives each test an initialised BaseScreen with GameFrontend installed as the front end's game,
// and with locators on both roots for models to hang from.
class ScreenMeshes : public BaseMeshTest {
protected:
    // Adds the two window classes to the queue after the mesh classes of the base fixture. SetUp
    // creates the screen by its class ID, and a test below asks for a RootWindow by its ID.
    void QueueTestClasses() override
    {
        BaseMeshTest::QueueTestClasses();
        QimClass::QueueRegistration(RootWindow::GetClassObject());
        QimClass::QueueRegistration(BaseScreen::GetClassObject());
    }
    // The base fixture comes first, since the locators are made from its meshes. The game is
    // installed before the screen is created and initialised.
    void SetUp() override
    {
        BaseMeshTest::SetUp();
        FrontendGame::Install(&m_game);
        m_screen = static_cast<BaseScreen*>(CreateTaskObject(CLSID_BaseScreen));
        m_screen->Init();
        // The fixture's bundle has no "NULL": the roots hang their models under a stand-in locator.
        for (RootWindow* root : {m_screen->m_pOverlayRoot.get(), m_screen->m_pPageRoot.get()}) {
            // Set after Init, and checked at once because the tests read the locators without a
            // check of their own.
            root->m_pLocator = CreateMeshInstance("Rock", BaseMesh::kResourceScene);
            ASSERT_TRUE(root->m_pLocator);
        }
    }
    // Undoes SetUp in reverse: the screen is let go while the game is still installed and the mesh
    // fixture still up. The installed pointer is cleared because m_game is a member and dies with
    // the fixture.
    void TearDown() override
    {
        m_screen = nullptr;
        FrontendGame::Install(nullptr);
        BaseMeshTest::TearDown();
    }

    GameFrontend m_game;
    QimPtr<BaseScreen> m_screen;
};

// Page 2 is asked for on a fresh screen, so the call also has to make the pages before it: the
// count ends at 3, for pages 0 to 2. The model is placed in the page's own coordinates, shifted by
// 480 units for each page.
TEST_F(ScreenMeshes, AMeshGoesOntoItsPageTurnedScaledAndShown)
{
    const XMath::XVector3f rotation = {0.0f, 3.0f, 0.0f}, scale = {5.0f, 4.0f, 3.0f};
    QimPtr<BaseEntity> entity = m_screen->AddMesh(2, CLSID_BaseMesh, "Crate", 23, {-177.0f, 20.0f, 1.0f}, rotation, scale);
    ASSERT_TRUE(entity);
    // The cast holds because the entity was asked for as CLSID_BaseMesh.
    BaseMesh* mesh = static_cast<BaseMesh*>(entity.get());
    ASSERT_TRUE(mesh->IsLoaded());
    EXPECT_STREQ(mesh->GetName(), "Crate");
    XMeshInstance* instance = mesh->GetInstance();
    EXPECT_EQ(instance->GetSceneIndex(), 23u);
    const XMath::XVector3f* at = instance->GetPosition();
    EXPECT_EQ(at->x, 783.0f);  // -177 + 2 x 480
    EXPECT_EQ(at->y, 20.0f);
    EXPECT_EQ(at->z, 1.0f);
    EXPECT_EQ(instance->GetRotation()->y, 3.0f);
    EXPECT_EQ(instance->GetScale()->x, 5.0f);
    EXPECT_EQ(instance->GetScale()->z, 3.0f);
    EXPECT_TRUE(instance->IsVisible());
    // The parent tells the two kinds of placement apart: a page model hangs under the page root's
    // locator, the overlay's model under the overlay root's.
    EXPECT_EQ(instance->GetParent(), m_screen->m_pPageRoot->m_pLocator.get());
    EXPECT_EQ(m_screen->m_uPageCount, 3u);

    // The overlay takes the position as it is and makes no page.
    entity = m_screen->AddMesh(-1, CLSID_BaseMesh, "Marker", BaseMesh::kResourceScene, {-68.0f, 6.0f, 0.0f}, rotation,
                               scale);
    ASSERT_TRUE(entity);
    // The instance pointer still refers to the first model, whose entity has just been replaced in
    // the handle, so it is fetched again from the new one.
    instance = static_cast<BaseMesh*>(entity.get())->GetInstance();
    EXPECT_EQ(instance->GetPosition()->x, -68.0f);
    EXPECT_EQ(instance->GetParent(), m_screen->m_pOverlayRoot->m_pLocator.get());
    EXPECT_EQ(m_screen->m_uPageCount, 3u);
}

// The two failures differ in what comes back: a missing model still gives an entity, only not
// loaded, while a class that is no mesh gives null. Neither may leave a child under the page root.
TEST_F(ScreenMeshes, AMissingModelOrAClassThatIsNoMeshHangsNothing)
{
    const uint32_t children = m_screen->m_pPageRoot->m_pLocator->GetChildCount();
    QimPtr<BaseEntity> entity = m_screen->AddMesh(0, CLSID_BaseMesh, "NoSuchModel", 23, {}, {}, {1.0f, 1.0f, 1.0f});
    ASSERT_TRUE(entity) << "the entity is made; only its model is missing";
    EXPECT_FALSE(static_cast<BaseMesh*>(entity.get())->IsLoaded());
    // RootWindow is registered by the fixture, so the null answer comes from its not being a mesh
    // and not from an unknown class ID. The model named here does exist, which rules that cause
    // out too.
    EXPECT_FALSE(m_screen->AddMesh(0, CLSID_RootWindow, "Crate", 23, {}, {}, {1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(m_screen->m_pPageRoot->m_pLocator->GetChildCount(), children);
}

}  // namespace
