/*
 * Extends the digital contacts form with a tabbed panel holding the DMR user database view and the
 * talkgroup view. The database view gets an insert callback that opens a place in the current
 * slot's contact list, copies the record into it and returns its index, -2 when the list is full
 * and -1 on another failure. Changes from either view reload the contact list, and each refresh of
 * the contact list is passed back to the database view. An event filter on the contact list's
 * viewport takes drops in the database's drag format.
 */
#include "contacts_page.h"
#include <cstring>
#include <QDropEvent>
#include <QLayout>
#include <QMimeData>
#include <QTabWidget>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/lists/record_list.h"
#include "editors/common/ui_record_list_view.h"
#include "online/ui/ttalkgroup_view.h"
#include "online/ui/tuser_database_view.h"
#include "online/ui/ui_user_list_model.h"

TContactsPage::TContactsPage(CCommon& c, QWidget* parent) : TDigitalContactsForm(c, parent) {
    // A user already among the contacts is inserted where that contact is (the
    // old entry moves one place down); anyone else goes after the last contact.
    auto insert = [this](int position, const tyt_code_plug_contact_entry& record) {
        c_codeplug& slot = common.Current();
        const int at = InsertRecord(ContactListKind(), slot, position);
        // kListFull maps to -2; any other negative result from InsertRecord maps to -1.
        if (at < 0) return at == kListFull ? -2 : -1;
        // The raw record bytes are copied into the place InsertRecord just opened, overwriting
        // whatever it held.
        std::memcpy(RecordAt(ContactListKind(), slot, at), record.b, sizeof record.b);
        return at;
    };
    auto* pages = new QTabWidget(UserDatabasePanel());
    pages->setObjectName(QStringLiteral("OnlineListPages"));
    database = new TUserDatabaseView(common, insert, pages);
    talkgroups = new TTalkgroupView(common, pages);
    pages->addTab(database, QStringLiteral("DMR Users"));
    pages->addTab(talkgroups, QStringLiteral("Talkgroups"));
    UserDatabasePanel()->layout()->setContentsMargins(0, 0, 0, 0);
    UserDatabasePanel()->layout()->addWidget(pages);
    connect(database, &TUserDatabaseView::ContactsAdded, this, [this] { TDigitalContactsForm::ReloadFromSlot(); });
    connect(talkgroups, &TTalkgroupView::CodeplugChanged, this, [this] { TDigitalContactsForm::ReloadFromSlot(); });
    // Every refresh of the contact list, whatever caused it, lets the database view update what it
    // shows as already among the contacts.
    connect(List(), &TRecordListView::Refreshed, database, &TUserDatabaseView::ContactsChanged);

    // Found by object name; if the view has no such table, dragging from the database is simply
    // not enabled.
    if (auto* users = database->findChild<QTableView*>("DatabaseListView")) {
        users->setDragEnabled(true);
        users->setDragDropMode(QAbstractItemView::DragOnly);
    }
    QWidget* contacts = List()->ListView()->viewport();
    contacts->setAcceptDrops(true);
    contacts->installEventFilter(this);
}

bool TContactsPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == List()->ListView()->viewport() &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Drags of any other format are left to the viewport's own handling.
        if (!drop->mimeData()->hasFormat(QString::fromLatin1(TUserListModel::kDragFormat))) return false;
        drop->acceptProposedAction();
        // The dragged rows are the database view's selection.
        if (type == QEvent::Drop) database->AddSelectedToContacts();
        // Returning true consumes the event so the list view does not try to handle the drop
        // itself.
        return true;
    }
    return TDigitalContactsForm::eventFilter(watched, event);
}

// The contact list is reloaded first, so the views below see the slot's current contacts.
void TContactsPage::ReloadFromSlot() {
    TDigitalContactsForm::ReloadFromSlot();
    database->ContactsChanged();
    talkgroups->ReloadFromSlot();
}

void TContactsPage::StartUpLoad() {
    database->LoadLists();
    talkgroups->LoadList();
}

std::optional<QString> TContactsPage::CountryFilter() const { return database->CountryFilter(); }

void TContactsPage::SetCountryFilter(const QString& country) { database->SetCountryFilter(country); }
