/*
 * Creates a push button named for lookup by objectName, with its caption, and a tool tip only for
 * a non-empty hint.
 */
#include "editors/common/ui_bit_button.h"
#include <QPushButton>

QPushButton* MakeBitBtn(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}
