#pragma once
#include <string>
#include <vector>
#include <QPointer>
#include <QWidget>
#include "ui_record_list_model.h"

class CCommon;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
struct RecordListKind;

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
        std::string singular, plural;   // "channel", "channels": names of the undo steps
        TRecordListModel::Options columns;
        QString searchHint;             // not empty: a search box with this hint
        bool tenPlaceButtons = false;   // move buttons for ten places as well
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

private:
    void UpdateTitle();
    void UpdateButtons();
    void OnSelectionChanged();
    void MoveButtonClicked(int step);
    void SelectAndFocus(int row);
    void Note(const std::string& verb, int count);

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
};

// A push button with its objectName, caption and hint.
QPushButton* MakeBitBtn(QWidget* parent, const char* name, const QString& caption, const QString& hint = {});
// Holding the button repeats its clicks: first after 400 ms, then every 75 ms.
void SetMoveRepeat(QPushButton* button);
