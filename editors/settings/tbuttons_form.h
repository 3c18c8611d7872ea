#pragma once
#include <QPointer>
#include "editors/common/editor_page.h"

class QComboBox;
class QModelIndex;
class QTableView;
class TCellComboBox;
class TFieldBinder;
class TTextTableModel;

// The "Buttons" tab: the functions of the side buttons (one panel per kind of
// radio), the long-press duration, the six one-touch-access entries and the
// ten number-key quick contacts. The two tables are edited in place through a
// drop-down list over the double-clicked cell.
class TButtonsForm : public TEditorPage {
    Q_OBJECT
public:
    explicit TButtonsForm(CCommon& common, QWidget* parent = nullptr);
    ~TButtonsForm() override;

    void ReloadFromSlot() override;
    void ShowPage() override;

private:
    bool Usable() const;
    void OpenCell(QTableView* table, const QModelIndex& index);
    // Writes the item the user chose in the open cell list.
    void CommitCell(int index);
    void CloseCell();
    void Redraw();

    TFieldBinder* binder = nullptr;
    QWidget* panels[4] = {};
    QTableView* oneTouch = nullptr;
    QTableView* quickContacts = nullptr;
    TTextTableModel* oneTouchModel = nullptr;
    TTextTableModel* quickModel = nullptr;

    // The open cell list and what it edits.
    QPointer<TCellComboBox> cell;
    QTableView* cellTable = nullptr;
    int cellRow = -1, cellColumn = -1;
};
