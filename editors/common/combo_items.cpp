/*
 * Sizes a combo box's drop-down list so its widest item shows in full.
 */
#include "editors/common/combo_items.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QStyle>

void WidenDropDown(QComboBox* box) {
    const QFontMetrics metrics(box->view()->font());
    int width = 0;
    for (int i = 0; i < box->count(); ++i) width = std::max(width, metrics.horizontalAdvance(box->itemText(i) + ' '));
    // The scroll bar's width is added only when there are more items than maxVisibleItems.
    if (box->count() > box->maxVisibleItems()) width += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    box->view()->setMinimumWidth(width + 2 * box->view()->frameWidth() + 8);
}
