#include "ui_panel_scroll_area.h"
#include <QEvent>
#include <QScrollBar>

TPanelScrollArea::TPanelScrollArea(QWidget* panel, QWidget* parent) : QScrollArea(parent) {
    setWidget(panel);
    setWidgetResizable(true);
}

QSize TPanelScrollArea::minimumSizeHint() const {
    QSize size = QScrollArea::minimumSizeHint();
    if (widget())
        size.setWidth(widget()->minimumSizeHint().width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return size;
}

bool TPanelScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The panel's rows changed (another model's controls, longer texts): the
    // width it needs may have changed with them.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
