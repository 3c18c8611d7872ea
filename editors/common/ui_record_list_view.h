#pragma once
#include <functional>
#include <string>
#include <vector>
#include <QPointer>
#include <QWidget>
#include "ui_name_delegate.h"
#include "ui_record_list_model.h"

class CCommon;
class TEditorPage;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
struct RecordListKind;
struct t_edit_place;

// The left-hand side of every list editor: the title, the optional search
// box, the list of used records with in-place name editing, the list buttons,
// keys and pop-up menu, all working through the record-list engine on the
// current slot. Each complete change is one undo step.
class TRecordListView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString titleWord;              // "Channels", "Zones", "Scan Lists"
        int largestCapacity = 0;        // named in the title without a codeplug
        // "channel", "channels": names of the undo steps; the plural also names
        // the list in the steps' places.
        std::string singular, plural;
        TRecordListModel::Options columns;
        QString searchHint;             // not empty: a search box with this hint
        bool tenPlaceButtons = false;   // move buttons for ten places as well
        bool moveButtons = true;        // move buttons at all
        // A double-click below the last row adds a record and opens its name.
        bool addOnEmptyDoubleClick = false;
        // After a search: -1 scrolls the first match into view when it is not;
        // n >= 0 puts the row n above the first match at the top.
        int searchRowsAbove = -1;
        TNameDelegate::Rules nameRules;
        // A list model of its own (more columns, another search); null: the plain one.
        std::function<TRecordListModel*(QObject* parent)> makeModel;
        // The title text; null: "<titleWord>  used N of M " and " K selected ".
        struct TitleState { bool usable; int rows, capacity, selected; bool selectionChange; };
        std::function<QString(const TitleState&)> titleText;
        // Items the kind adds to the pop-up menu before "Cancel".
        std::function<void(QMenu* menu, bool usable, int selected)> extraMenuItems;

        static Options For(QString titleWord, int largestCapacity, std::string singular, std::string plural) {
            Options o;
            o.titleWord = std::move(titleWord);
            o.largestCapacity = largestCapacity;
            o.singular = std::move(singular);
            o.plural = std::move(plural);
            return o;
        }
    };
    TRecordListView(CCommon& common, const RecordListKind& kind, Options options, QWidget* parent = nullptr);
    ~TRecordListView() override;

    // The slot has this list (an image, the view, a model).
    bool Usable() const;
    int RowCount() const;
    // Selected rows, ascending.
    std::vector<int> SelectedRows() const;
    void SelectRows(const std::vector<int>& rows);
    // Reloads the rows (rebuild), keeps the selection that still exists,
    // scrolls `scrollRow` to the top, redraws title and buttons.
    void Refresh(bool rebuild, int scrollRow = -1);
    // Drops the selection without notifications (another image was loaded).
    void ForgetSelection();
    // Adds a button after the list buttons of the first row.
    void AddButton(QPushButton* button);
    QTableView* ListView() const { return list; }
    TRecordListModel* Model() const { return model; }
    // Opens the in-place editor of a row's name.
    void EditName(int row);
    // The page whose Undo and Redo the pop-up menu offers.
    void SetUndoPage(TEditorPage* page) { undoPage = page; }

    // One undo step named `what` made at `rows` of this list, which an undo
    // selects again.
    void NoteChange(const std::string& what, const std::vector<int>& rows);
    // One undo step for a field of the selected records committed in the
    // kind's panel: "edit channel tx power", "edit colour code of 3 channels".
    void NoteFieldEdit(const QString& fieldCaption);
    // After an undo or redo made at `place`: selects its rows again and shows
    // the first of them when the place is this list; false otherwise.
    bool ShowPlace(const t_edit_place& place);

    // The commands of the buttons, the keys and the pop-up menu.
    void AddRecord();
    void InsertAtSelection();
    void DeleteSelection();
    void MoveSelection(int places);
    void CopySelection();
    void PasteRecords();
    void SelectAll();
    void UnselectAll();
    // Takes this kind's records off the clipboard (before a copy, after a
    // failed paste).
    void ReleaseClipboardRecords();
    void RunSearch();
    // The pop-up menu with its items enabled for the current state (shown
    // without blocking; objectName "PopupMenu").
    QMenu* ShowPopupMenu(const QPoint& globalPos);

Q_SIGNALS:
    // The selection changed (also after list operations).
    void SelectionChanged();
    // Refresh ran: whatever shows the records reads them afresh.
    void Refreshed();
    // A name typed in place was stored.
    void NameEdited(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool KeyFromNameEdit() const;
    // The kind travels through the clipboard (Copy and Paste are offered).
    bool HasClipboard() const;

private:
    void UpdateTitle(bool selectionChange = false);
    void UpdateButtons();
    void OnSelectionChanged();
    void MoveButtonClicked(int step);
    void SelectAndFocus(int row);
    void Note(const std::string& verb, int count, const std::vector<int>& rows);

    CCommon& common;
    const RecordListKind& kind;
    Options options;
    TRecordListModel* model = nullptr;
    QTableView* list = nullptr;
    QLabel* title = nullptr;
    QLineEdit* searchBox = nullptr;
    QTimer* searchDelay = nullptr;
    QHBoxLayout* firstRow = nullptr;
    QPushButton *addBtn = nullptr, *insertBtn = nullptr, *deleteBtn = nullptr;
    QPushButton *upBtn = nullptr, *downBtn = nullptr, *up10Btn = nullptr, *down10Btn = nullptr;
    QPointer<QMenu> popup;
    TEditorPage* undoPage = nullptr;
};

// The look and selection of every list of records or channels: whole rows,
// several at a time, no header column, a 1-pixel first column, the full text
// of a cut cell as its hint.
void SetUpListTable(QTableView* table);
// Makes `column` as wide as its caption or `widest` (the widest text its
// cells show), whichever needs more, in the table's own fonts.
void FitListColumn(QTableView* table, int column, const QString& widest);
// The width the table needs to show all its columns beside its vertical
// scroll bar.
int ListTableWidth(const QTableView* table);
// Holding the button repeats its clicks: first after 400 ms, then every 75 ms.
void SetMoveRepeat(QPushButton* button);
