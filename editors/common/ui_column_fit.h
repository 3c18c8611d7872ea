#pragma once
#include <cstddef>
#include <utility>
#include <vector>
#include <QString>

class QAbstractItemModel;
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
// The texts `column` shows in the rows whose texts are longest, at most
// `count` of them: the candidates among which the widest is measured, for a
// list too long to measure row by row. `lengthAndRow` holds each row's text
// length in characters, which is cheap to get.
std::vector<QString> TextsOfLongest(const QAbstractItemModel& model, int column,
                                    std::vector<std::pair<size_t, int>> lengthAndRow, size_t count);
// The same over the texts every row of the column shows.
void FitColumnToContents(QTableView* table, int column, int cap, const QString& widestSample = {});

// A cell whose text does not fit its column shows the full text as its hint.
void ShowFullTextOfCutCells(QAbstractItemView* view);
