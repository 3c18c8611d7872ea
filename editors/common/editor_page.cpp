#include "editor_page.h"

TEditorPage::TEditorPage(CCommon& common, QWidget* parent) : QWidget(parent), common(common) {}

void TEditorPage::ShowPage() { ReloadFromSlot(); }

void TEditorPage::DestroyContents() {
    const auto children = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (QObject* child : children) delete child;
}
