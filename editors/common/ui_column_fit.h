#pragma once
#include <vector>
#include <QString>

class QAbstractItemView;
class QTableView;

// Column widths that follow what the cells show, and the full text of a cell
// the column still cuts.

// The width a cell needs to show `text` whole, in the table's font.
int CellWidthFor(const QTableView* table, const QString& text);
// The width of `characters` average characters in the table's font: the cap
// of a column whose texts may be long.
int CharactersWidth(const QTableView* table, int characters);

// Makes `column` as wide as its widest text among `texts` (and at least as
// wide as its caption and `widestSample`), but no wider than `cap` (0: no cap).
void FitColumnToTexts(QTableView* table, int column, const std::vector<QString>& texts, int cap,
                      const QString& widestSample = {});
// The same over the texts every row of the column shows.
void FitColumnToContents(QTableView* table, int column, int cap, const QString& widestSample = {});

// A cell whose text does not fit its column shows the full text as its hint.
void ShowFullTextOfCutCells(QAbstractItemView* view);
