#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include "codeplug/fields/field_table.h"

class CCommon;

// One column of a settings table: how its cells read and how they are edited
// in place. Rows are numbered from 0; every function reads the current slot's
// image afresh.
struct TSettingsColumn {
    enum class Editor { None, DropDown, Text, Flip };
    QString caption;
    Editor editor = Editor::None;
    std::function<QString(int row)> text;
    // DropDown: the items, the value the list opens with (none selected when
    // no item carries it) and the store of a chosen value. Flip stores the
    // opposite of `current`.
    std::function<std::vector<FieldValueText>(int row)> items;
    std::function<std::optional<int64_t>(int row)> current;
    std::function<void(int row, int64_t value)> storeValue;
    // Text: the box's limits and the store of the trimmed text.
    int maxLength = 0;
    std::function<bool(char32_t)> accept;
    bool backspacePasses = false;
    std::function<void(int row, const QString& text)> storeText;
    // The name of the undo step of an edit ("edit GPS revert channel").
    std::string what;
};

// The rows of a settings table: a hidden 1-pixel column, "No." and the columns.
class TSettingsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFirstColumn = 2;
    TSettingsTableModel(CCommon& common, std::vector<TSettingsColumn> columns, std::function<int()> rows,
                        QObject* parent = nullptr);

    // Re-counts the rows and redraws (the image was replaced or changed).
    void Reload();
    const TSettingsColumn* Column(int modelColumn) const;
    // The caption of the number column ("No." unless set).
    void SetNumberCaption(const QString& caption) { numberCaption = caption; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole: a chosen item's value (drop-down) or the typed text.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // Flips a Flip column's cell.
    void Flip(const QModelIndex& index);
    // An editor opened on the current slot's image: what it stores later goes
    // only into that same image (not into one loaded or selected meanwhile).
    void EditorOpened();

private:
    void Stored(const QModelIndex& index, const TSettingsColumn& c);
    CCommon& common;
    std::vector<TSettingsColumn> columns;
    std::function<int()> countRows;
    int rows = 0;
    int editSlot = -1;
    const uint8_t* editImage = nullptr;
    QString numberCaption = QStringLiteral("No.");
};

// Opens the drop-down list (`listViewComboBox`) or the text box (`listViewEdit`)
// of a cell. A chosen item is stored at once; leaving the editor stores it.
class TSettingsTableDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// A list of records edited in place: a double-click on a cell opens its editor
// (or flips it); scrolling stores an open editor first.
class TSettingsTable : public QTableView {
    Q_OBJECT
public:
    TSettingsTable(CCommon& common, const QString& objectName, std::vector<TSettingsColumn> columns,
                   std::function<int()> rows, QWidget* parent = nullptr);

    TSettingsTableModel* Model() const { return tableModel; }
    // Every double-click edits this model column, whichever cell was hit.
    void SetEditColumn(int modelColumn) { editColumn = modelColumn; }
    // Enter on a single selected row edits that row's `editColumn`.
    void SetEnterEdits(bool on) { enterEdits = on; }
    // Opens the editor of a cell, storing any open one first.
    void EditCell(int row, int modelColumn);
    // Stores the open editor, if any.
    void CommitEdit();
    // Closes the open editor without storing it.
    void CancelEdit();
    std::vector<int> SelectedRows() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* OpenEditor() const;
    void CellDoubleClicked(const QModelIndex& index);
    TSettingsTableModel* tableModel;
    int editColumn = -1;
    bool enterEdits = false;
};
