/*
 * Runs a one-line text entry box fed by the platform's keyboard through KeyboardState. Open builds
 * the box and its optional extras, SetText gives the starting text, and Show hands that text to
 * KeyboardState and claims the screen, so SetText belongs before Show. Each Update then reads the
 * typed text back, lets ApplyText accept, correct or refuse it, answers the return key and
 * redraws. Two copies of the text exist, here and in KeyboardState, and a refusal has to write
 * this one back. Close and Shutdown both give up the keyboard and the screen's slots.
 */
#include "frontend/framework/popups/SWKeyboard2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "frontend/framework/BaseScreen.h"
#include "frontend/framework/FrontendMan.h"
#include "frontend/framework/popups/KeyboardState.h"
#include "frontend/framework/windows/RootWindow.h"
#include "frontend/framework/windows/TextLayout.h"
#include "game/framework/TextMan.h"
#include "src/app/resources/text/XTextDescriptor.h"
#include "src/app/resources/text/XTextRun.h"
#include "src/qimhelp/ResourceShortcuts.h"

QIM_DEFINE_GUID(CLSID_SWKeyboard2, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x09, 0x43);

QIM_BEGIN_INTERFACE_MAP(SWKeyboard2)
QIM_CHAIN_ENTRY(WindowBox)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_TASK_CLASS(SWKeyboard2, WindowBox, &CLSID_SWKeyboard2)

namespace {

// The limits of each keyboard type; the text sizes without and with a title.
struct TypeLimits {
    float maxWidth;
    uint32_t maxLength;
    float textSize, titledTextSize;
    int32_t minLength;
};

// Indexed by m_iType, so the rows must keep the order of the type constants. Widths are in
// unscaled text units and 0 means no width limit. The row with 9 as both limits accepts exactly
// nine characters; a minimum of 0 lets an empty text be confirmed.
constexpr TypeLimits kTypes[SWKeyboard2::kTypeCount] = {
    {8.0f, 50, 50.0f, 40.0f, 1}, {8.0f, 50, 50.0f, 40.0f, 1},  {8.0f, 50, 40.0f, 30.0f, 1},
    {0.0f, 9, 50.0f, 40.0f, 9},  {40.0f, 100, 25.0f, 25.0f, 0}, {12.0f, 32, 50.0f, 40.0f, 5},
};

// The box gives up room for each optional button: with both, 420 - 100 - 60 leaves 260.
constexpr float kFullBoxWidth = 420.0f;
constexpr float kRandomRoom = 100.0f;
constexpr float kBackRoom = 60.0f;
constexpr uint8_t kLayerOffset = 5;
constexpr uint8_t kTextLayer = 28;
// One layer below the text, so that the outline copies show only around its edges.
constexpr uint8_t kOutlineLayer = 27;
constexpr uint8_t kBackdropLayer = 25;
constexpr int32_t kCentred = 1;
constexpr uint32_t kCaretBlinkMs = 500;
constexpr XMath::XColor4ub kBoxColour = {50, 156, 253, 255};
constexpr XMath::XColor4ub kWhite = {255, 255, 255, 255};
constexpr XMath::XColor4ub kBackdropColour = {60, 60, 60, 255};
constexpr XMath::XColor4ub kShadowColour = {0, 0, 0, 0x50};
constexpr XMath::XColor4ub kOutlineRed = {250, 30, 30, 255};
constexpr XMath::XColor4ub kOutlineBlack = {0, 0, 0, 255};
constexpr XMath::XVector2f kOutlineOffsets[SWKeyboard2::kTextInstances - 1] = {{-2, -2}, {-2, 2}, {2, -2}, {2, 2}};

// Hands its reference to the caller through Detach, so the result must go into Attach and not be
// dropped. A resource of another kind is released and gives null.
XSpriteSetInstance* MakeSprites(const char* pName, uint8_t layer)
{
    QimPtr<IXResourceInstance> made;
    if (QIM_FAILED(QimHelp::CreateResourceInstance(pName, made.Receive(), layer, 0)) || !made ||
        made->GetKind() != kResourceSpriteSet)
        return nullptr;
    return static_cast<XSpriteSetInstance*>(made.Detach());
}

// Plain ASCII ranges: the bytes of a multi-byte UTF-8 character match neither this nor IsLetter.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

SWKeyboard2::SWKeyboard2() = default;
SWKeyboard2::~SWKeyboard2() = default;

// A type out of range falls back to 0, which keeps every later use of m_iType as an index within
// the table.
void SWKeyboard2::SetType(int32_t type, bool titled)
{
    m_iType = type >= 0 && type < kTypeCount ? type : 0;
    const TypeLimits& limits = kTypes[m_iType];
    m_fMaxWidth = limits.maxWidth;
    m_uMaxLength = limits.maxLength;
    m_fMaxTextSize = titled ? limits.titledTextSize : limits.textSize;
    m_iMinLength = limits.minLength;
}

QimPtr<SWKeyboard2> SWKeyboard2::Open(const QimPtr<FrontEndCallback>& pDone, const QimPtr<FrontEndCallback>& pBack,
                                      const QimPtr<FrontEndCallback>& pRandom, const QimPtr<FrontEndCallback>& pChange,
                                      BaseScreen* pScreen, int32_t type, const char* pTitleKey)
{
    if (!pScreen || !pScreen->m_pOverlayRoot) return nullptr;
    QimPtr<SWKeyboard2> keyboard = static_cast<SWKeyboard2*>(CreateTaskObject(CLSID_SWKeyboard2));
    if (!keyboard) return nullptr;
    const bool titled = pTitleKey && *pTitleKey;
    const float shift = pBack ? kBackRoom : 0.0f;
    keyboard->m_fBoxWidth = kFullBoxWidth - (pRandom ? kRandomRoom : 0.0f) - shift;
    // The grey backdrop behind the box.
    keyboard->m_pBackdrop.Attach(MakeSprites("WindowBox", kBackdropLayer));
    if (XSpriteSetInstance* backdrop = keyboard->m_pBackdrop.get()) {
        const XMath::XVector3f centre = {240.0f, 136.0f, 0.0f};
        backdrop->SetPosition(&centre, 0);
        backdrop->SetSpriteCount(1);
        backdrop->SetFrameCount(1);
        backdrop->GetPositionArray()[0] = {0.0f, 0.0f, 0.0f};
        backdrop->GetSizeArray()[0] = {240.0f, 136.0f};
        backdrop->GetColorArray()[0] = kBackdropColour;
        backdrop->GetFrameCoordArray()[0] = {0.21875f, 0.625f};
        backdrop->GetFrameSizeArray()[0] = {0.5625f, 0.1875f};
    }
    const float h = titled ? 50.0f : 60.0f;
    const float width = keyboard->m_fBoxWidth + 20.0f;
    // Keeps the left edge fixed apart from the back button's room. Without extras the width is 440
    // and x is 0; with a back button they are 380 and 30, so the left edge moves from -220 to
    // -160. A random button takes its room from the right instead.
    const float x = shift + width / 2.0f - 220.0f;
    // Puts the top edge 20 below the screen's top, or 45 below it when a title has to fit above: y
    // is 86 with height 60, or 66 with height 50.
    const float y = (titled ? 111.0f : 136.0f) - (h / 2.0f + 20.0f);
    keyboard->SetUp("Keyboard", x, y, 0.0f, titled ? pTitleKey : "", width, h, kBoxColour, kWhite, kBoxColour, 1.0f);
    keyboard->SetSecondColour(kWhite);
    keyboard->m_pDoneCallback = pDone;
    keyboard->m_pChangeCallback = pChange;
    keyboard->m_pScreen = pScreen;
    keyboard->m_bAcceptable = 1;
    keyboard->SetType(type, titled);
    pScreen->m_pOverlayRoot->AddChild(keyboard);
    if (pRandom) {
        // Relative to the box, whose centre shifts with the back button; half the shift cancels
        // that. The button lands at 180 from the screen's centre either way: -50 + 230 without a
        // back button, -20 + 200 with one.
        QimPtr<StaticText> random = StaticText::Create("RandomButton", "FEText.?", {230.0f - shift / 2.0f, -6.0f, 0.0f}, 1,
                                                       kCentred, keyboard, kTextLayer, 0, titled ? 46.5f : 54.5f, 30.0f);
        keyboard->m_pRandomButton = random.get();
        if (random) random->SetCrossCallback(pRandom);
    }
    if (titled) {
        // The -x undoes the box's own offset, so that the title stays centred on the screen.
        QimPtr<StaticText> title =
            StaticText::Create("Title", pTitleKey, {-x, 55.0f, 0.0f}, 0, kCentred, keyboard, kTextLayer, 0, 30.0f, 30.0f);
        keyboard->m_pTitle = title.get();
        if (title) {
            title->m_fMaxWidth = 460.0f;
            title->FitText();
        }
    }
    if (pBack) {
        // Left of the box's edge, in box coordinates: with a width of 380 this is -(190 + 48) =
        // -238.
        const float backX = -(width / 2.0f + 0.8f * shift);
        keyboard->AddHotSpot(kMainHotSpot, true, pBack, backX, 0.0f, 100.0f, 100.0f);
        keyboard->m_pBackSprites.Attach(MakeSprites("ScreenButtons", kTextLayer));
        if (XSpriteSetInstance* back = keyboard->m_pBackSprites.get()) {
            const float half = (h - 5.0f) / 2.0f;
            back->SetSpriteCount(2);
            // Sprite 0 is the shadow, a translucent copy moved 8 right and 8 down; sprite 1 is the
            // button itself.
            back->GetPositionArray()[0] = {backX + 8.0f, -8.0f, 0.0f};
            back->GetPositionArray()[1] = {backX, 0.0f, 0.0f};
            back->GetSizeArray()[0] = back->GetSizeArray()[1] = {half, half};
            back->GetColorArray()[0] = kShadowColour;
            back->GetColorArray()[1] = kWhite;
            if (IXResourceInstance* node = keyboard->GetMeshNode()) node->AttachChild(back, nullptr);
        }
    }
    pScreen->m_pModalWindow = keyboard;
    return keyboard;
}

void SWKeyboard2::Init()
{
    m_iLayerOffset = kLayerOffset;
    WindowBox::Init();
    IXResourceInstance* node = GetMeshNode();
    for (uint32_t i = 0; i < kTextInstances; ++i) {
        QimPtr<IXResourceInstance> made;
        // Emptied first, so that a text that cannot be made leaves null here and not one from an
        // earlier activation. The drawing code skips null entries.
        m_pTexts[i] = nullptr;
        if (QIM_FAILED(QimHelp::CreateResourceInstance("Font", made.Receive(), i ? kOutlineLayer : kTextLayer, 0)) ||
            !made || made->GetKind() != kResourceText)
            continue;
        m_pTexts[i] = static_cast<XTextInstance*>(made.get());
        if (node) node->AttachChild(m_pTexts[i].get(), nullptr);
        m_pTexts[i]->SetAlignment(kTextAlignLeft);
        m_pTexts[i]->SetShadowMode(false);
        // The caret alone is the first text, so that its width can be measured after the loop.
        m_pTexts[i]->SetTextUTF8("|");
        m_pTexts[i]->SetColour(m_NormalColour);
    }
    m_fCaretWidth = m_pTexts[0] ? m_pTexts[0]->GetUnscaledWidth() : 0.0f;
}

// Each slot is cleared only while it still names this window, because another window may have
// taken it over.
void SWKeyboard2::LetGoOfScreen()
{
    if (!m_pScreen) return;
    if (m_pScreen->m_pModalWindow == this) m_pScreen->m_pModalWindow = nullptr;
    if (m_pScreen->m_pKeyboardWindow == this) m_pScreen->m_pKeyboardWindow = nullptr;
}

void SWKeyboard2::Shutdown()
{
    WindowBox::Shutdown();
    // The backdrop hangs under no node that goes with the window.
    if (m_pBackdrop) m_pBackdrop->SetVisible(false);
    KeyboardState::GetInstance()->Close();
    LetGoOfScreen();
}

void SWKeyboard2::SetText(const char* pText)
{
    m_InitialText = pText;
    m_CurrentText = pText;
    // The minimum is raised to 0 before the cast, since a negative one would turn into a huge
    // unsigned length that no text could reach.
    m_bInvalid = m_CurrentText.GetLength() < static_cast<uint32_t>(std::max(m_iMinLength, 0)) ? 1 : 0;
    m_bAcceptable = 1;
    m_bRedraw = 1;
}

void SWKeyboard2::Show()
{
    KeyboardState* state = KeyboardState::GetInstance();
    state->Open(false);
    // Without this, the next Update would read whatever KeyboardState held before and treat it as
    // typed text.
    state->SetText(m_CurrentText.c_str(), true);
    if (m_pRandomButton) m_pRandomButton->Show();
    if (m_pTitle) m_pTitle->Show();
    if (m_pBackdrop) m_pBackdrop->SetVisible(true);
    if (m_pScreen) m_pScreen->m_pModalWindow = m_pScreen->m_pKeyboardWindow = this;
    WindowBox::Show();
    // Lets Update reopen the platform's keyboard if it gets closed while this box is in use.
    m_bClosed = 0;
}

// Hides the box but leaves it in the tree, so Show can bring it back; Remove is what takes it out.
// Setting m_bClosed stops Update from opening the keyboard again.
void SWKeyboard2::Close()
{
    m_bVisible = 0;
    if (m_pRandomButton) m_pRandomButton->m_bVisible = 0;
    if (m_pTitle) m_pTitle->m_bVisible = 0;
    if (m_pBackdrop) m_pBackdrop->SetVisible(false);
    KeyboardState::GetInstance()->Close();
    LetGoOfScreen();
    m_bClosed = 1;
}

void SWKeyboard2::Remove() { RemoveFromParent(); }

// Goes through the text byte by byte, so for the two restricted types a character outside ASCII is
// refused. Other types take everything here, and an empty text passes for all.
bool SWKeyboard2::TakesCharacters(const XString& text) const
{
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (m_iType == kDigitsType && !IsDigit(c)) return false;
        if (m_iType == kGameNameType && !IsDigit(c) && !IsLetter(c) && !std::strchr(" !(),-.:;?", c)) return false;
    }
    return true;
}

// Measures by writing into the main text instance, which replaces what it shows. ApplyText
// therefore asks for a redraw even when the text ends up refused.
float SWKeyboard2::MeasureText(const char* pText)
{
    if (!m_pTexts[0] || QIM_FAILED(m_pTexts[0]->SetTextUTF8(pText))) return 0.0f;
    return m_pTexts[0]->GetUnscaledWidth();
}

void SWKeyboard2::ApplyText(const char* pNewText)
{
    // Update calls this at every tick; unchanged text leaves here, so sounds and the change
    // callback follow real edits only.
    if (!pNewText || m_CurrentText == pNewText) return;
    m_bRedraw = 1;
    XString text = pNewText;
    bool pushBack = false, error = false;
    // A text that is just one blank counts as empty and is reported as an error.
    if (text == " ") {
        text = "";
        // With "ab" as the current text, "ab. " arrives two longer and ending in a full stop and a
        // blank, and becomes "ab" with two blanks.
        error = pushBack = true;
    } else if (m_iType != kPlatformStopType && text.GetLength() == m_CurrentText.GetLength() + 2 &&
               std::strcmp(text.c_str() + m_CurrentText.GetLength(), ". ") == 0) {
        // The platform's full stop for a double space.
        text = m_CurrentText;
        text.Append("  ");
        pushBack = true;
    }
    // Applies to the corrected text. The order matters: undecodable text is refused before it
    // could reach MeasureText, and a limit of 0 switches its own test off.
    const bool rejected = !IsDecodableUtf8(text.c_str()) || !TakesCharacters(text) ||
                          (m_uMaxLength && text.GetLength() > m_uMaxLength) ||
                          (m_fMaxWidth > 0.0f && MeasureText(text.c_str()) > m_fMaxWidth);
    const bool changed = !rejected && !(text == m_CurrentText);
    if (rejected) {
        error = pushBack = true;
    } else {
        // Invalid differs from rejected: the text is kept and shown but cannot be confirmed. It is
        // invalid when too short, or when g_pTextMan finds a non-empty entry under it.
        m_bInvalid = text.GetLength() < static_cast<uint32_t>(std::max(m_iMinLength, 0)) ||
                             (g_pTextMan && !g_pTextMan->FindText(text.c_str()).IsEmpty())
                         ? 1
                         : 0;
        m_CurrentText = text;
        // The change callback runs after the text is stored, for each accepted text that differs
        // from the initial one. Returning to the initial text makes it acceptable again without a
        // callback.
        if (!(m_CurrentText == m_InitialText)) {
            if (m_pChangeCallback) m_pChangeCallback->Trigger(m_Id, -1);
        } else {
            m_bAcceptable = 1;
        }
    }
    // KeyboardState still holds the refused or uncorrected text; left there, it would come back at
    // the next tick and, when refused, sound the error again.
    if (pushBack) KeyboardState::GetInstance()->SetText(m_CurrentText.c_str(), true);
    FrontendMan* frontend = FrontendMan::GetInstance();
    if (!frontend) return;
    if (error) frontend->PlaySheepSound();
    if (changed) frontend->PlayHighlightSound();
}

uint32_t SWKeyboard2::Update(uint32_t clock)
{
    WindowBox::Update(clock);
    KeyboardState* state = KeyboardState::GetInstance();
    if (!m_bClosed && !state->IsOpen()) state->Open(false);
    if (KeyboardState::IsTextFieldActive()) {
        // Comes before the return key is looked at, so that the press is judged on the latest
        // text.
        ApplyText(state->GetText());
        if (state->IsReturnPressed()) {
            // Consumed before the callback, so that one press confirms once.
            state->SetReturnPressed(false);
            if (!m_bInvalid && m_bAcceptable) {
                if (m_pDoneCallback) m_pDoneCallback->Trigger(m_Id, -1);
            } else if (FrontendMan* frontend = FrontendMan::GetInstance()) {
                frontend->PlaySheepSound();
            }
        }
    }
    // The text starts 20 in from the left edge, at -200 for a width of 440. The caret phase flips
    // every 500 ms: a clock of 1200 gives 0, hidden, and 1700 gives 1, shown.
    LayoutText(20.0f - m_fWidth / 2.0f, 0.0f, (clock / kCaretBlinkMs) % 2);
    return 20;
}

void SWKeyboard2::LayoutText(float x, float y, uint32_t caretPhase)
{
    if (caretPhase != m_uCaretPhase) m_bRedraw = 1;
    m_uCaretPhase = static_cast<uint8_t>(caretPhase);
    if (m_bRedraw && m_pTexts[0]) {
        m_bRedraw = 0;
        XString shown = m_CurrentText;
        if (caretPhase) shown.Append("|");
        for (const QimPtr<XTextInstance>& text : m_pTexts)
            if (text) text->SetTextUTF8(shown.c_str());
        // The width with the caret either way, so that the text does not jump as it blinks.
        const float width = m_pTexts[0]->GetUnscaledWidth() + (caretPhase ? 0.0f : m_fCaretWidth);
        // Shrinks long text to fit, but never enlarges it beyond the type's size. In a box of 420
        // a width of 4 would allow 102.5 and is capped at 50, while a width of 40 gets 10.25. An
        // empty width avoids the division.
        const float scale = width > 0.0f ? std::min(m_fMaxTextSize, (m_fBoxWidth - 10.0f) / width) : m_fMaxTextSize;
        const XMath::XVector3f scaled = {scale, scale, scale};
        // Lowered in proportion to the size, by 2.5 at a scale of 50.
        const float lowered = y - 0.05f * scale;
        for (uint32_t i = 0; i < kTextInstances; ++i) {
            if (!m_pTexts[i]) continue;
            const XMath::XVector2f offset = i ? kOutlineOffsets[i - 1] : XMath::XVector2f{0.0f, 0.0f};
            const XMath::XVector3f at = {x + offset.x, lowered + offset.y, 0.0f};
            m_pTexts[i]->SetPosition(&at, 0);
            m_pTexts[i]->SetScale(&scaled, 0);
        }
    }
    const bool visible = IsVisible();
    // Worked out at each call, outside the redraw, because acceptability and visibility can change
    // while the text stays the same. The outline blinks red in step with the caret until the text
    // can be confirmed.
    const bool unacceptable = m_bInvalid || !m_bAcceptable;
    for (uint32_t i = 0; i < kTextInstances; ++i) {
        if (!m_pTexts[i]) continue;
        m_pTexts[i]->SetVisible(visible);
        m_pTexts[i]->SetColour(i == 0 ? m_NormalColour : caretPhase && unacceptable ? kOutlineRed : kOutlineBlack);
    }
}

uint32_t SWKeyboard2::FrameUpdate(uint32_t clock)
{
    WindowBox::FrameUpdate(clock);
    const bool visible = IsVisible();
    // Follows the window's visibility at each frame instead of waiting for the next LayoutText.
    for (const QimPtr<XTextInstance>& text : m_pTexts)
        if (text) text->SetVisible(visible);
    if (m_pBackSprites) {
        // Swings between 0.525 and 0.575, one full beat taking about 471 ms (75 times two pi).
        const float pulse = 0.55f + 0.025f * std::cos(static_cast<float>(clock) / 75.0f);
        const XMath::XVector3f scale = {pulse, pulse, 1.0f};
        m_pBackSprites->SetScale(&scale, 0);
    }
    return 0;
}
