#pragma once
#include <vector>
#include "editors/common/ui_list_editor_page.h"

class QLabel;
class QMimeData;
class QPushButton;
class QTableView;
class TContactPickModel;

// The RX group list editor: the group lists on the left; for the one
// selected list its member contacts beside the group-call contacts that can
// still join it.
class TGroupsForm : public TListEditorPage {
    Q_OBJECT
public:
    explicit TGroupsForm(CCommon& common, QWidget* parent = nullptr);

    // The member commands (buttons, double-clicks, keys).
    void AddMembers();
    void RemoveMembers();
    void MoveSelectedMembers(int places);
    // Rows dragged from one contact list dropped on the other (`target`):
    // onto the members they join, onto the available list they leave.
    // Returns whether the drop was taken.
    bool DropRows(QTableView* target, const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool AcceptsDrop(QTableView* target, const QMimeData* data) const;
    void RefreshMembers();
    void UpdateMemberButtons();
    std::vector<int> SelectedRowsOf(QTableView* table) const;
    void SelectRowsOf(QTableView* table, const std::vector<int>& rows);

    TContactPickModel *availableModel = nullptr, *memberModel = nullptr;
    QTableView *available = nullptr, *members = nullptr;
    QLabel *availableTitle = nullptr, *membersTitle = nullptr;
    QPushButton *addMemberBtn = nullptr, *removeMemberBtn = nullptr, *memberUpBtn = nullptr, *memberDownBtn = nullptr;
};
