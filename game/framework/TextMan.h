// Every text the player sees is a key looked up in the current language's two string tables
// (the match's and the front end's), loaded as data resources. Found texts have their button
// tokens (a button key between percent signs) replaced by the button's own text.
#pragma once
#include "src/app/TaskKinds.h"
#include "src/core/text/XString.h"

QIM_DECLARE_GUID(CLSID_TextMan);

class TextMan : public Service {
    QIM_DECLARE_CLASS(TextMan)
public:
    static constexpr uint32_t kLanguageRows = 9;
    static constexpr uint32_t kButtonTokens = 25;
    static constexpr uint8_t kGameGroup = 0;
    static constexpr uint8_t kFrontEndGroup = 1;
    static constexpr uint8_t kTutorialGroup = 2;
    static constexpr uint32_t kLoadFlags = 0x21;
    // How deep button texts may expand the tokens they hold themselves.
    static constexpr int kMaxExpansionDepth = 4;

    static const char* const kLanguageTables[kLanguageRows][2];
    static const char* const kButtonKeys[kButtonTokens];

    TextMan();
    ~TextMan();

    uint32_t TimedUpdate(uint32_t) override { return kTaskStop; }
    uint32_t FrameUpdate(uint32_t) override { return kTaskStop; }
    HRESULT HandleMessage(Message* pMessage) override;

    // Empty for an empty key; "Error: <key> Missing" for a key the tables do not hold.
    XString GetText(const char* pKey);
    // As GetText, but empty for a missing key.
    XString FindText(const char* pKey);
    // The key's text, or the key itself when it has none or no text service runs.
    static XString FindTextOrKey(const char* pKey);
    XString ExpandButtonTokens(const char* pText) { return Expand(pText, 0); }
    // Each placeholder (the name between percent signs) replaced by the value; an empty name
    // leaves the text as it is.
    static XString ReplaceParam(const char* pText, const char* pName, const char* pValue);

    // The language row of an application language id.
    void SelectLanguage(int32_t languageId);
    uint32_t GetLanguage() const { return m_uLanguage; }
    // Both tables of the row into groups 0 and 1; the data resource manager's result.
    HRESULT LoadLanguage();
    void UnloadLanguage();
    void OnTutorialStart() {}
    void OnTutorialEnd();

private:
    XString Lookup(const char* pKey, bool bMissingText, int depth);
    XString Expand(const char* pText, int depth);

    uint32_t m_uLanguage = 0;
};

// The one text service (null while none lives).
extern TextMan* g_pTextMan;
