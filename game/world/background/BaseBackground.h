// The scenery of a match in its theme as the background manager sees it, until the theme
// backgrounds are built: the theme it was built for and whether sudden death has begun.
#pragma once
#include <string>

#include "BaseEntity.h"

struct ThemeRecord;

QIM_DECLARE_GUID(CLSID_BaseBackground);

class BaseBackground : public BaseEntity {
    QIM_DECLARE_CLASS(BaseBackground)
public:
    void Build(const ThemeRecord* pTheme);
    void StartSuddenDeath() { m_bSuddenDeath = true; }

    const std::string& GetThemeName() const { return m_Theme; }
    bool IsSuddenDeath() const { return m_bSuddenDeath; }

private:
    std::string m_Theme;
    bool m_bSuddenDeath = false;
};
