#include "editor_page.h"
#include <QHBoxLayout>
#include <QSplitter>

TEditorPage::TEditorPage(CCommon& common, QWidget* parent) : QWidget(parent), common(common) {}

void TEditorPage::ShowPage() { ReloadFromSlot(); }

void TEditorPage::FillWith(QWidget* left, QWidget* right) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!right) {
        layout->addWidget(left);
        return;
    }
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
}
