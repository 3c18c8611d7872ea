/*
 * Builds an empty editor page whose accessible name is the tab's caption.
 */
#include "placeholder_page.h"

TPlaceholderPage::TPlaceholderPage(CCommon& common, const QString& tabCaption, QWidget* parent)
    : TEditorPage(common, parent) {
    setObjectName(QStringLiteral("PlaceholderPage"));
    setAccessibleName(tabCaption);
}
