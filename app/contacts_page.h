#pragma once
#include "editors/contacts/tdigital_contacts_form.h"

class TTalkgroupView;
class TUserDatabaseView;

// The "Digital Contacts" tab: the contact list on the left and beside it the
// DMR user database, whose "add to contacts" goes through the contact list's
// insert, so every reference to the contacts after it moves along, and on a
// page of its own the network's talkgroups.
class TContactsPage : public TDigitalContactsForm {
    Q_OBJECT
public:
    explicit TContactsPage(CCommon& common, QWidget* parent = nullptr);

    void ReloadFromSlot() override;
    void StartUpLoad() override;
    std::optional<QString> CountryFilter() const override;
    void SetCountryFilter(const QString& country) override;

    TUserDatabaseView* DatabaseView() const { return database; }
    TTalkgroupView* TalkgroupView() const { return talkgroups; }

protected:
    // Database rows dropped onto the contact list are added as with the button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TUserDatabaseView* database = nullptr;
    TTalkgroupView* talkgroups = nullptr;
};
