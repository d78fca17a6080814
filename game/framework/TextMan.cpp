/*
 * Turns text keys into display text, using language banks held by the resource manager. The birth
 * message picks a language row through SelectLanguage, and LoadLanguage then loads the two banks
 * of that row. Lookup fetches a string and passes it through Expand, which replaces button tokens
 * with their own texts by calling Lookup again. ReplaceParam uses the same percent-sign scanner
 * for values given by the caller.
 */
#include "game/framework/TextMan.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "src/app/data/XDataResourceManager.h"
#include "src/core/object/XViewGlobals.h"

QIM_DEFINE_GUID(CLSID_TextMan, 0x7A41C2D0, 0x1B6E, 0x4E55, 0x8C, 0x21, 0x5D, 0x0B, 0x6E, 0x10, 0x01, 0x07);

QIM_BEGIN_INTERFACE_MAP(TextMan)
QIM_CHAIN_ENTRY(Service)
QIM_END_INTERFACE_MAP()
QIM_IMPLEMENT_SERVICE_CLASS(TextMan, Service, &CLSID_TextMan, nullptr)

TextMan* g_pTextMan = nullptr;

// Indexed by m_uLanguage, so rows must stay in step with SelectLanguage. Column 0 goes into the
// game group and column 1 into the front end group.
const char* const TextMan::kLanguageTables[kLanguageRows][2] = {
    {"data:/Language/English.qim", "data:/Language/EnglishFE.qim"},
    {"data:/Language/French.qim", "data:/Language/FrenchFE.qim"},
    {"data:/Language/Spanish.qim", "data:/Language/SpanishFE.qim"},
    {"data:/Language/German.qim", "data:/Language/GermanFE.qim"},
    {"data:/Language/Italian.qim", "data:/Language/ItalianFE.qim"},
    {"data:/Language/Korean.qim", "data:/Language/KoreanFE.qim"},
    {"data:/Language/English.qim", "data:/Language/EnglishFE.qim"},
    {"data:/Language/Dutch.qim", "data:/Language/DutchFE.qim"},
    {"data:/Language/American.qim", "data:/Language/AmericanFE.qim"},
};

// Positions matter, as Expand refers to rows 3, 5, 18 and 19 by number. The first match wins, so a
// new key must not begin with an earlier key's shortened form.
const char* const TextMan::kButtonKeys[kButtonTokens] = {
    "Text.Ltrigger",       "Text.Rtrigger",    "Text.ButtonSquare", "Text.ButtonCircle", "Text.ButtonTriangle",
    "Text.ButtonCross",    "Text.Icon.Left",   "Text.Icon.Right",   "Text.Icon.Down",    "Text.Icon.Up",
    "Text.Icon.CPU",       "Text.RIGHTANALOGSTICK", "Text.LEFTANALOGSTICK", "Text.DPAD", "Text.LDPAD",
    "Text.RDPAD",          "Text.RBUTTON",     "Text.LBUTTON",      "Text.START",        "Text.BACK",
    "Text.ButtonGameCircle", "Text.ButtonGameCross", "Text.StartButton", "Text.ButtonL2", "Text.ButtonR2",
};

namespace {

// Whether the text after a percent sign begins with the name less its last character.
bool Matches(std::string_view rest, std::string_view name)
{
    // The name must not be empty: its size less one would wrap, and the empty stem would match any
    // text. COUNT is matched as COUN, so %COUNT% and %COUNTER% are both taken.
    const std::string_view stem = name.substr(0, name.size() - 1);
    return rest.substr(0, stem.size()) == stem;
}

// The scheme of tokens and placeholders: a percent sign opens one; a matching one is replaced
// by the replacement up to and including its closing percent sign, and the character after it
// is copied as it stands; an unmatched one is copied and the next percent sign closes it.
template <class Find>
XString ReplaceTokens(const char* pText, Find&& find)
{
    XString out;
    if (!pText) return out;
    const std::string_view text(pText);
    // Set by an unmatched percent sign, so that the next one is copied and opens nothing. In "50%%
    // of %NAME%" the first two signs pair up and NAME is replaced; in "50% of %NAME%" the sign
    // before NAME closes the first, and the text stays unchanged.
    bool open = false;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != '%') {
            // The run up to the next percent sign in one piece.
            const size_t next = std::min(text.find('%', i), text.size());
            out.AppendBytes(text.data() + i, static_cast<int>(next - i));
            i = next;
            continue;
        }
        if (open) {
            open = false;
            out.AppendChar('%');
            ++i;
            continue;
        }
        open = true;
        XString replacement;
        if (!find(text.substr(i + 1), &replacement)) {
            out.AppendChar('%');
            ++i;
            continue;
        }
        // The replacement is not scanned again here, so a percent sign inside it opens nothing.
        out.Append(replacement);
        const size_t close = text.find('%', i + 1);
        if (close == std::string_view::npos) break;  // an unclosed token takes the rest
        i = close + 1;
        open = false;
        if (i >= text.size()) break;
        out.AppendChar(text[i++]);
    }
    return out;
}

}  // namespace

TextMan::TextMan() { g_pTextMan = this; }

TextMan::~TextMan()
{
    if (g_pTextMan == this) g_pTextMan = nullptr;
}

HRESULT TextMan::HandleMessage(Message* pMessage)
{
    HRESULT hr = Service::HandleMessage(pMessage);
    if (pMessage->m_uId != kMsgTaskBirth) return hr;
    if (QIM_FAILED(hr)) return E_FAIL;
    SelectLanguage(g_SystemLanguage);
    return hr;
}

void TextMan::SelectLanguage(int32_t languageId)
{
    // Id 8 gives row 7, Dutch; an id not listed gives row 0, English.
    switch (languageId) {
    case 2: m_uLanguage = 1; break;
    case 3: m_uLanguage = 2; break;
    case 4: m_uLanguage = 3; break;
    case 5: m_uLanguage = 4; break;
    case 6: m_uLanguage = 5; break;
    case 8: m_uLanguage = 7; break;
    default: m_uLanguage = 0; break;
    }
}

HRESULT TextMan::LoadLanguage()
{
    XDataResourceManager* drm = GetDataResourceManager();
    if (!drm) return E_FAIL;
    const HRESULT game = drm->LoadBank(kLanguageTables[m_uLanguage][0], kGameGroup, kLoadFlags);
    // Attempted even when the game bank failed; if both fail, the game bank's error is returned.
    const HRESULT frontEnd = drm->LoadBank(kLanguageTables[m_uLanguage][1], kFrontEndGroup, kLoadFlags);
    return QIM_FAILED(game) ? game : frontEnd;
}

void TextMan::UnloadLanguage()
{
    if (XDataResourceManager* drm = GetDataResourceManager()) {
        drm->ResetGroup(kFrontEndGroup);
        drm->ResetGroup(kGameGroup);
    }
}

void TextMan::OnTutorialEnd()
{
    if (XDataResourceManager* drm = GetDataResourceManager()) drm->ResetGroup(kTutorialGroup);
}

XString TextMan::Lookup(const char* pKey, bool bMissingText, int depth)
{
    XString text;
    // A null or empty key gives an empty text, even when bMissingText is set.
    if (!pKey || !*pKey) return text;
    const char* found = nullptr;
    XDataResourceManager* drm = GetDataResourceManager();
    if (drm && QIM_SUCCEEDED(drm->GetString(pKey, &found)) && found) return Expand(found, depth);
    if (bMissingText) text.Format("Error: <%s> Missing", pKey);
    return text;
}

XString TextMan::GetText(const char* pKey) { return Lookup(pKey, true, 0); }

XString TextMan::FindText(const char* pKey) { return Lookup(pKey, false, 0); }

XString TextMan::FindTextOrKey(const char* pKey)
{
    XString text = g_pTextMan ? g_pTextMan->FindText(pKey) : XString();
    // A text that is present but empty also comes back as the key.
    return text.IsEmpty() ? XString(pKey) : text;
}

XString TextMan::Expand(const char* pText, int depth)
{
    return ReplaceTokens(pText, [&](std::string_view rest, XString* pOut) {
        // Rows 18 and 19 borrow other texts: %Text.START% shows that of Text.ButtonCircle and
        // %Text.BACK% that of Text.ButtonCross. At the depth limit the target key itself is
        // inserted.
        for (uint32_t row = 0; row < kButtonTokens; ++row) {
            if (!Matches(rest, kButtonKeys[row])) continue;
            // A button text that names itself (or a cycle of them) stops expanding here.
            const uint32_t target = row == 18 ? 3 : row == 19 ? 5 : row;
            *pOut = depth < kMaxExpansionDepth ? Lookup(kButtonKeys[target], true, depth + 1) : XString(kButtonKeys[target]);
            return true;
        }
        return false;
    });
}

XString TextMan::ReplaceParam(const char* pText, const char* pName, const char* pValue)
{
    // Keeps an empty name away from Matches, where it would match after any percent sign.
    if (!pName || !*pName) return XString(pText ? pText : "");
    return ReplaceTokens(pText, [&](std::string_view rest, XString* pOut) {
        if (!Matches(rest, pName)) return false;
        *pOut = pValue ? pValue : "";
        return true;
    });
}
