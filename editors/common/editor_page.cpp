#include "editor_page.h"

TEditorPage::TEditorPage(CCommon& common, QWidget* parent) : QWidget(parent), common(common) {}

void TEditorPage::ShowPage() { ReloadFromSlot(); }

