#pragma once
#include "editor_page.h"

// Fills a tab whose editor has not been built yet: shows nothing, reads nothing.
class TPlaceholderPage : public TEditorPage {
    Q_OBJECT
public:
    TPlaceholderPage(CCommon& common, const QString& tabCaption, QWidget* parent = nullptr);
    void ReloadFromSlot() override {}
    void ShowPage() override {}
};
