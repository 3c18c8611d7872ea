#include "ui_column_fit.h"
#include <algorithm>
#include <cmath>
#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>
#include <QToolTip>

namespace {
// The text of a cell sits inside the focus frame's margin on either side;
// the grid line takes one pixel more.
int CellMargin(const QWidget* view) {
    return 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 1;
}

// The width a text is drawn with: the view lays it out with fractional
// advances, so a text only a fraction wider than its whole pixels is cut.
QFontMetricsF TextMetrics(const QWidget* view) { return QFontMetricsF(view->font(), view); }
int TextWidth(const QFontMetricsF& metrics, const QString& text) { return int(std::ceil(metrics.horizontalAdvance(text))); }

// Shows a cell's full text as the hint while its column cuts it; other hints
// (a model's own) are left to the view.
class CutCellHints : public QObject {
public:
    explicit CutCellHints(QAbstractItemView* view) : QObject(view), view(view) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ToolTip) return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = view->indexAt(help->pos());
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid()) return false;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = view->visualRect(index);
        if (text.isEmpty() || TextWidth(TextMetrics(view), text) + CellMargin(view) <= cell.width()) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(help->globalPos(), text, view->viewport(), cell);
        return true;
    }

private:
    QAbstractItemView* view;
};
} // namespace

int CellWidthFor(const QTableView* table, const QString& text) { return TextWidth(TextMetrics(table), text) + CellMargin(table); }

int CharactersWidth(const QTableView* table, int characters) {
    return table->fontMetrics().averageCharWidth() * characters + CellMargin(table);
}

void FitColumnToTexts(QTableView* table, int column, const std::vector<QString>& texts, int cap,
                      const QString& widestSample) {
    int width = widestSample.isEmpty() ? 0 : CellWidthFor(table, widestSample);
    const QFontMetricsF metrics = TextMetrics(table);
    int widestText = 0;
    for (const QString& text : texts) widestText = std::max(widestText, TextWidth(metrics, text));
    if (widestText > 0) width = std::max(width, widestText + CellMargin(table));
    if (cap > 0) width = std::min(width, cap);
    table->setColumnWidth(column, std::max(width, table->horizontalHeader()->sectionSizeHint(column)));
}

void FitColumnToContents(QTableView* table, int column, int cap, const QString& widestSample) {
    const QAbstractItemModel* model = table->model();
    std::vector<QString> texts;
    texts.reserve(size_t(model->rowCount()));
    for (int row = 0; row < model->rowCount(); ++row) texts.push_back(model->index(row, column).data().toString());
    FitColumnToTexts(table, column, texts, cap, widestSample);
}

void ShowFullTextOfCutCells(QAbstractItemView* view) {
    view->viewport()->installEventFilter(new CutCellHints(view));
}

std::vector<QString> TextsOfLongest(const QAbstractItemModel& model, int column,
                                    std::vector<std::pair<size_t, int>> lengthAndRow, size_t count) {
    count = std::min(count, lengthAndRow.size());
    std::partial_sort(lengthAndRow.begin(), lengthAndRow.begin() + ptrdiff_t(count), lengthAndRow.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<QString> texts;
    for (size_t i = 0; i < count; ++i)
        texts.push_back(model.data(model.index(lengthAndRow[i].second, column), Qt::DisplayRole).toString());
    return texts;
}
