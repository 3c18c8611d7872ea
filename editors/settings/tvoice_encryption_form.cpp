/*
 * Builds the privacy-key tab as two one-column settings tables, basic and enhanced keys, each made
 * by MakeTable from the first field of its key table and a function that finds a row's key bytes
 * in the current image. Keys are shown through PrivacyKeyText and stored through StorePrivacyKey
 * from hex characters typed into a filtered box. ShowState enables the tab for a loaded model and
 * shows the enhanced table and its title only when EnhancedKeysOffered is true; ReloadFromSlot
 * cancels open editors and reloads both tables with repaints held off, then calls it.
 */
#include "tvoice_encryption_form.h"
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/settings/privacy_keys.h"
#include "editors/settings/ui_settings_table.h"

TSettingsTable* TVoiceEncryptionForm::MakeTable(const char* name, int keyCount, const FieldTable& table,
                                                 uint8_t* (*key)(c_codeplug&, int), const char* what) {
    // Only the first field of the table is used, for both the text shown and the bits stored.
    const FieldDesc& f = table.fields.front();
    // The cells capture the program-wide store, which outlives the form: an
    // open box is still stored while the form is being destroyed.
    CCommon& cm = common;
    TSettingsColumn c;
    c.caption = "Key";
    c.editor = TSettingsColumn::Editor::Text;
    c.text = [&cm, key, &f](int row) { return QString::fromStdString(PrivacyKeyText(key(cm.Current(), row), f)); };
    // One hex digit per four bits: a 32-bit key field allows 8 characters.
    c.maxLength = f.bitCount / 4;
    c.accept = HexCharAccepted;
    c.storeText = [&cm, key, &f](int row, const QString& text) {
        StorePrivacyKey(key(cm.Current(), row), f, text.toStdString());
    };
    c.what = what;
    // The table has keyCount rows for a loaded model and none otherwise.
    auto* t = new TSettingsTable(common, name, {c}, [&cm, keyCount] {
        const c_codeplug& s = cm.Current();
        return !s.Empty() && s.model != 0 ? keyCount : 0;
    }, this);
    t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Whichever cell is double-clicked, and Enter on one selected row, edit the key.
    t->SetEditColumn(TSettingsTableModel::kFirstColumn);
    t->SetEnterEdits(true);
    // A selection change re-checks what the tab offers, after the event.
    connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { QTimer::singleShot(0, this, &TVoiceEncryptionForm::ShowState); });
    return t;
}

TVoiceEncryptionForm::TVoiceEncryptionForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "privacy") {
    setObjectName("TVoiceEncryptionForm");
    basicList = MakeTable("BasicListView", kBasicKeyCount, BasicPrivacyKeyFields(), BasicPrivacyKey, "edit basic privacy key");
    enhancedList = MakeTable("EnhancedListView", kEnhancedKeyCount, EnhancedPrivacyKeyFields(), EnhancedPrivacyKey,
                             "edit enhanced privacy key");
    auto* basicTitle = new QLabel("Basic Encryption Keys ", this);
    basicTitle->setObjectName("BasicTitleLabel");
    enhancedTitle = new QLabel("Enhanced Encryption Keys ", this);
    enhancedTitle->setObjectName("EnhancedTitleLabel");
    auto* left = new QVBoxLayout;
    left->addWidget(basicTitle);
    left->addWidget(basicList, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(enhancedTitle);
    right->addWidget(enhancedList, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 3);
    ReloadFromSlot();
}

void TVoiceEncryptionForm::ShowState() {
    const c_codeplug& s = common.Current();
    setEnabled(!s.Empty() && s.model != 0);
    const bool enhanced = EnhancedKeysOffered(s);
    enhancedTitle->setVisible(enhanced);
    enhancedList->setVisible(enhanced);
}

void TVoiceEncryptionForm::ReloadFromSlot() {
    // Repaints are held off while both models reset and the enhanced table's visibility changes,
    // so the tab redraws once at the end.
    setUpdatesEnabled(false);
    for (TSettingsTable* t : {basicList, enhancedList}) {
        t->CancelEdit();
        t->Model()->Reload();
    }
    ShowState();
    setUpdatesEnabled(true);
}

void TVoiceEncryptionForm::ShowPage() {
    // Only the state is re-checked; the tables keep their rows until ReloadFromSlot.
    ShowState();
    update();
}
