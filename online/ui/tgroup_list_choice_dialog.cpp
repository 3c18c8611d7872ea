/*
 * Asks which RX group list should receive a number of talkgroups: a new list, named in the edit
 * box, or one of the slot's used lists. ListIndex and NewListName are read once the dialog is
 * accepted.
 */
#include "online/ui/tgroup_list_choice_dialog.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/contacts/group_list.h"

TGroupListChoiceDialog::TGroupListChoiceDialog(c_codeplug& slot, int talkgroups, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GroupListChoiceDialog"));
    setWindowTitle(QStringLiteral("Add to RX group list"));
    auto* text = new QLabel(QStringLiteral("Add %1 %2 to the RX group list:")
                                .arg(talkgroups)
                                .arg(talkgroups == 1 ? QStringLiteral("talkgroup") : QStringLiteral("talkgroups")),
                            this);
    text->setObjectName(QStringLiteral("GroupListChoiceLabel"));
    GroupListComboBox = new QComboBox(this);
    GroupListComboBox->setObjectName(QStringLiteral("GroupListComboBox"));
    // -1 marks a new list; existing lists carry their 0-based index, unlike the 1-based numbers
    // shown.
    GroupListComboBox->addItem(QStringLiteral("New RX group list"), -1);
    // A slot without group lists offers only the new list.
    const int used = HasList(GroupListKind(), slot) ? UsedCount(GroupListKind(), slot) : 0;
    for (int i = 0; i < used; ++i)
        GroupListComboBox->addItem(
            QStringLiteral("%1  %2").arg(i + 1).arg(QString::fromStdString(ReadNameField(slot.views.groupLists[i].b, 16, i + 1))), i);
    NewGroupListNameEdit = new QLineEdit(QStringLiteral("Talkgroups"), this);
    NewGroupListNameEdit->setObjectName(QStringLiteral("NewGroupListNameEdit"));
    NewGroupListNameEdit->setMaxLength(16);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("ButtonBox"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("List "), GroupListComboBox);
    form->addRow(QStringLiteral("Name of a new list "), NewGroupListNameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(GroupListComboBox, &QComboBox::currentIndexChanged, this,
            [this] { NewGroupListNameEdit->setEnabled(ListIndex() < 0); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// Negative means a new list; otherwise an index into slot.views.groupLists.
int TGroupListChoiceDialog::ListIndex() const { return GroupListComboBox->currentData().toInt(); }
// Trimmed, so a name of spaces alone comes back empty.
QString TGroupListChoiceDialog::NewListName() const { return NewGroupListNameEdit->text().trimmed(); }
