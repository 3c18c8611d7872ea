#include "contacts_page.h"
#include <cstring>
#include <QLayout>
#include "codeplug/codeplug.h"
#include "codeplug/contact_references.h"
#include "codeplug/record_list.h"
#include "editors/common/ui_record_list_view.h"
#include "online/tuser_database_view.h"

TContactsPage::TContactsPage(CCommon& c, QWidget* parent) : TDigitalContactsForm(c, parent) {
    // A user already among the contacts is inserted where that contact is (the
    // old entry moves one place down); anyone else goes after the last contact.
    auto insert = [this](int position, const tyt_code_plug_contact_entry& record) {
        c_codeplug& slot = common.Current();
        const int at = InsertRecord(ContactListKind(), slot, position);
        if (at < 0) return at == kListFull ? -2 : -1;
        std::memcpy(RecordAt(ContactListKind(), slot, at), record.b, sizeof record.b);
        return at;
    };
    database = new TUserDatabaseView(common, insert, UserDatabasePanel());
    UserDatabasePanel()->layout()->setContentsMargins(0, 0, 0, 0);
    UserDatabasePanel()->layout()->addWidget(database);
    connect(database, &TUserDatabaseView::ContactsAdded, this, [this] { TDigitalContactsForm::ReloadFromSlot(); });
    connect(List(), &TRecordListView::Refreshed, database, &TUserDatabaseView::ContactsChanged);
}

void TContactsPage::ReloadFromSlot() {
    TDigitalContactsForm::ReloadFromSlot();
    database->ContactsChanged();
}

void TContactsPage::StartUpLoad() { database->LoadLists(); }

std::optional<QString> TContactsPage::CountryFilter() const { return database->CountryFilter(); }

void TContactsPage::SetCountryFilter(const QString& country) { database->SetCountryFilter(country); }
