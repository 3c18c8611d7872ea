#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
struct c_codeplug;

// Asks which RX group list talkgroups go into: a new list (named in the box
// below the choice) or one of the slot's lists.
class TGroupListChoiceDialog : public QDialog {
    Q_OBJECT
public:
    TGroupListChoiceDialog(c_codeplug& slot, int talkgroups, QWidget* parent = nullptr);
    // The 0-based index of the list chosen, -1 for a new list.
    int ListIndex() const;
    QString NewListName() const;

private:
    QComboBox* GroupListComboBox = nullptr;
    QLineEdit* NewGroupListNameEdit = nullptr;
};
