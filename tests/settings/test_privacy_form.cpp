// The "Digi Voice Encryption" tab driven through its widgets.
#include <QLabel>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "codeplug/settings/privacy_keys.h"
#include "editors/settings/tvoice_encryption_form.h"
#include "settings_table_rig.h"
#include "tests/support/widget_test_main.h"

class TestPrivacyForm : public QObject {
    Q_OBJECT
    QueuedUserInterface ui;
    CCommon* common = nullptr;
    TVoiceEncryptionForm* form = nullptr;

    // Both tables are looked up by object name on each call, so they always reflect the children
    // the form holds at that moment.
    QTableView* Basic() { return form->findChild<QTableView*>("BasicListView"); }
    QTableView* Enhanced() { return form->findChild<QTableView*>("EnhancedListView"); }
    c_codeplug& S() { return common->Current(); }
    // Basic keys are 2 bytes each, so key i starts 2 * i bytes into the table; key 3, for example,
    // starts at byte 6.
    uint8_t* BasicKey(int i) { return S().views.basicPrivacyKeys + 2 * i; }
    // Enhanced keys are 16 bytes each, so key 3 starts at byte 48 of the enhanced table.
    uint8_t* EnhancedKey(int i) { return S().views.enhancedPrivacyKeys + 16 * i; }
    // Copies n bytes into a vector so QCOMPARE can compare them and print both sides when they
    // differ.
    std::vector<uint8_t> Bytes(const uint8_t* p, int n) { return std::vector<uint8_t>(p, p + n); }
    // Loads the model's blank codeplug into slot 0 and builds a new form over it; the form is what
    // cleanup deletes. The window must be exposed before later mouse clicks and visibility checks.
    // A failing QVERIFY here returns from Show only, not from the calling test.
    void Show(int32_t model = MODEL_MD390) {
        rig::Load(*common, 0, model);
        form = new TVoiceEncryptionForm(*common);
        form->resize(1000, 700);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    // Both key tables and the 16 bytes between them are all the image that may change.
    void OnlyKeysChanged(const std::vector<uint8_t>& before) {
        // The skipped windows are 128 bytes (8 enhanced keys of 16 bytes) and 32 bytes (16 basic
        // keys of 2 bytes). Any other byte that differs from the snapshot fails with its hex
        // offset.
        for (size_t i = 0; i < before.size(); ++i)
            if ((i < mm::kEnhancedPrivacyKeys || i >= mm::kEnhancedPrivacyKeys + 128) &&
                (i < mm::kBasicPrivacyKeys || i >= mm::kBasicPrivacyKeys + 32) && S().image[i] != before[i])
                QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
    }

private Q_SLOTS:
    // init and cleanup run around every test function, so each test starts from a new CCommon and
    // no form.
    void init() { common = new CCommon(&ui); }
    // The form is deleted before the CCommon it was built over. Resetting form to null lets a test
    // that never calls Show, such as notHexStoresNothing, still pass through cleanup.
    void cleanup() {
        delete form;
        form = nullptr;
        delete common;
    }

    // One row per image layout. The row names give the size of each model's image.
    void blankCodeplugOfEachLayout_data() {
        QTest::addColumn<int>("model");
        QTest::newRow("256 KiB") << int(MODEL_MD380);
        QTest::newRow("832 KiB") << int(MODEL_DM1701);
    }
    void blankCodeplugOfEachLayout() {
        QFETCH(int, model);
        Show(model);
        // Both layouts show the same counts: 16 basic rows and 8 enhanced rows.
        QCOMPARE(Basic()->model()->rowCount(), 16);
        QCOMPARE(Enhanced()->model()->rowCount(), 8);
        QVERIFY(Enhanced()->isVisible());
        // Column 2 shows each key in hex. A blank key is all 0xFF bytes, so a basic key reads
        // "ffff" and an enhanced key reads 32 'f' characters.
        for (int r = 0; r < 16; ++r) QCOMPARE(rig::Cell(Basic(), r, 2), QString("ffff"));
        for (int r = 0; r < 8; ++r) QCOMPARE(rig::Cell(Enhanced(), r, 2), QString(32, 'f'));
        // Column 1 numbers the rows from 1, so row 7 shows "8".
        QCOMPARE(rig::Cell(Enhanced(), 7, 1), QString("8"));
    }

    // Keys are stored little-endian and shown in lower case, padded with zeros to their full
    // width. "BEef" becomes 0xBEEF, stored as EF BE and shown as "beef". Enhanced "ABC" is stored
    // as BC 0A followed by 14 zero bytes and shown as 29 zeros plus "abc". An empty text clears
    // the key to all FF.
    void typedKeysAreStoredAsNumbers_data() {
        QTest::addColumn<bool>("enhanced");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("basic two digits") << false << "1A" << QByteArray("\x1a\x00", 2) << "001a";
        QTest::newRow("basic four digits") << false << "BEef" << QByteArray("\xef\xbe", 2) << "beef";
        QTest::newRow("basic cleared") << false << "" << QByteArray("\xff\xff", 2) << "ffff";
        QTest::newRow("enhanced three digits") << true << "ABC"
            << QByteArray("\xbc\x0a" + QByteArray(14, '\0')) << QString(29, '0') + "abc";
        QTest::newRow("enhanced full") << true << "00112233445566778899AaBbCcDdEeFf"
            << QByteArray::fromHex("ffeeddccbbaa99887766554433221100") << "00112233445566778899aabbccddeeff";
        QTest::newRow("enhanced cleared") << true << "" << QByteArray(16, '\xff') << QString(32, 'f');
    }
    void typedKeysAreStoredAsNumbers() {
        QFETCH(bool, enhanced);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(QString, shown);
        Show();
        // Key 3 in both tables is filled with 0x55 first. This lets the test see that a cleared
        // key really becomes FF, and that the other table's key 3 stays untouched.
        std::memset(BasicKey(3), 0x55, 2);
        std::memset(EnhancedKey(3), 0x55, 16);
        // The snapshot is taken after the prefill, so OnlyKeysChanged compares against the
        // prefilled image.
        const std::vector<uint8_t> before = S().image;
        QTableView* t = enhanced ? Enhanced() : Basic();
        QVERIFY(rig::TypeInCell(t, 3, 2, typed));
        const uint8_t* key = enhanced ? EnhancedKey(3) : BasicKey(3);
        // Only as many bytes as the expected key holds are compared: 2 for basic keys, 16 for
        // enhanced keys.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(key), stored.size()), stored);
        QCOMPARE(rig::Cell(t, 3, 2), shown);
        OnlyKeysChanged(before);
        // OnlyKeysChanged allows any change inside both key tables, so this check is what proves
        // the other table's key 3 was left alone.
        QCOMPARE(Bytes(enhanced ? BasicKey(3) : EnhancedKey(3), enhanced ? 2 : 16),
                 std::vector<uint8_t>(enhanced ? 2 : 16, 0x55));
        // The undo entry's name records which of the two tables the edit went to.
        QCOMPARE(S().history.UndoName(), std::string(enhanced ? "edit enhanced privacy key" : "edit basic privacy key"));
    }

    // Only hex digits can be typed; Backspace is refused too.
    void typingRules() {
        Show();
        // A last argument of 0 leaves the editor open with no closing key. Of "1g-2", 'g' and '-'
        // are rejected, which leaves "12" in the box.
        QLineEdit* edit = rig::TypeInCell(Basic(), 0, 2, "1g-2", 0);
        QVERIFY(edit);
        QCOMPARE(edit->maxLength(), 4);
        // Backspace is refused, so "12" stays, and the next click appends to give "123". That text
        // is stored as 0x0123, which gives the bytes 23 01.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, "3");
        QCOMPARE(edit->text(), QString("123"));
        rig::Press(edit, Qt::Key_Return);
        QCOMPARE(Bytes(BasicKey(0), 2), std::vector<uint8_t>({0x23, 0x01}));
        // Return closed the basic editor, and no editor is open on the enhanced table yet. The
        // next line opens one there, which allows 32 digits.
        QVERIFY(rig::OpenEditor<QLineEdit>(Enhanced(), "listViewEdit") == nullptr);
        QCOMPARE(rig::TypeInCell(Enhanced(), 0, 2, "", 0)->maxLength(), 32);
    }

    void escapeCancelsAndLeavingStores() {
        Show();
        // Escape abandons "12", so key 1 keeps the blank FF FF it had.
        rig::TypeInCell(Basic(), 1, 2, "12", Qt::Key_Escape);
        QCOMPARE(Bytes(BasicKey(1), 2), std::vector<uint8_t>({0xFF, 0xFF}));
        // Typed, then a click on the other table: the key is stored.
        rig::TypeInCell(Basic(), 1, 2, "34", 0);
        // Leaving the open basic editor by clicking a cell of the other table commits "34", which
        // is stored as 34 00 and shown as "0034".
        const QModelIndex other = Enhanced()->model()->index(2, 2);
        QTest::mouseClick(Enhanced()->viewport(), Qt::LeftButton, {}, Enhanced()->visualRect(other).center());
        QCOMPARE(Bytes(BasicKey(1), 2), std::vector<uint8_t>({0x34, 0x00}));
        QCOMPARE(rig::Cell(Basic(), 1, 2), QString("0034"));
    }

    void numberCellAndEnterEditTheKey() {
        Show();
        // Typing on column 1 edits the key as well: "abcd" is stored as CD AB.
        QVERIFY(rig::TypeInCell(Basic(), 5, 1, "abcd"));   // the "No." cell
        QCOMPARE(Bytes(BasicKey(5), 2), std::vector<uint8_t>({0xCD, 0xAB}));
        // Enter on one selected row opens the key's box.
        Enhanced()->setFocus();
        // The table gets focus first so that Return reaches it. Return on the selected row opens
        // the key's editor with its whole text selected.
        Enhanced()->selectRow(4);
        QTest::keyClick(Enhanced(), Qt::Key_Return);
        QLineEdit* edit = rig::OpenEditor<QLineEdit>(Enhanced(), "listViewEdit");
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString(32, 'f'));
        QCOMPARE(edit->selectedText(), QString(32, 'f'));
        // Because the whole text is selected, "7" replaces all 32 f's. The key becomes 0x7: byte 0
        // is 07, and byte 15 drops from FF to 00.
        QTest::keyClicks(edit, "7");
        rig::Press(edit, Qt::Key_Return);
        QCOMPARE(EnhancedKey(4)[0], uint8_t(0x07));
        QCOMPARE(EnhancedKey(4)[15], uint8_t(0x00));
    }

    void enhancedKeysOnlyWithTheFeature() {
        Show();
        // With byte 3 of basicInfo cleared and the page reloaded, the enhanced table and its title
        // are hidden while the basic table stays. Writing 0x33 back and calling ShowPage is enough
        // to bring the enhanced table back.
        S().views.basicInfo[3] = 0;
        form->ReloadFromSlot();
        QVERIFY(Basic()->isVisible());
        QVERIFY(!Enhanced()->isVisible());
        QVERIFY(!form->findChild<QLabel*>("EnhancedTitleLabel")->isVisible());
        S().views.basicInfo[3] = 0x33;
        form->ShowPage();
        QVERIFY(Enhanced()->isVisible());
        // No codeplug: disabled and empty.
        common->currentSlot = 1;
        // Show only loaded slot 0, so slot 1 holds no codeplug. Reloading from it disables the
        // form and empties the basic table.
        form->ReloadFromSlot();
        QVERIFY(!form->isEnabled());
        QCOMPARE(Basic()->model()->rowCount(), 0);
    }

    // A text that is not hex (it could come only from outside the box) stores nothing.
    void notHexStoresNothing() {
        // StorePrivacyKey is called directly, with no form, using the first field of each key
        // table. "12x4" and "0x12" hold non-hex characters, and "12345" has one digit more than a
        // basic key takes. Each call returns false, and all 16 bytes keep their 0x42 fill.
        uint8_t key[16];
        std::memset(key, 0x42, sizeof key);
        const FieldDesc& basic = BasicPrivacyKeyFields().fields[0];
        const FieldDesc& enhanced = EnhancedPrivacyKeyFields().fields[0];
        QVERIFY(!StorePrivacyKey(key, basic, "12x4"));
        QVERIFY(!StorePrivacyKey(key, enhanced, "0x12"));
        QVERIFY(!StorePrivacyKey(key, basic, "12345"));
        QCOMPARE(std::vector<uint8_t>(key, key + 16), std::vector<uint8_t>(16, 0x42));
    }
};

QM_WIDGET_TEST(TestPrivacyForm)
#include "test_privacy_form.moc"
