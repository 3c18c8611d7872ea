// Any bytes in the GPS, privacy, emergency and DTMF blocks (as a file may hold
// them): every tab shows every cell and opens every drop-down without touching
// the image.
#include <random>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/memory_map.h"
#include "editors/settings/tdtmf_form.h"
#include "editors/settings/temergency_system_form.h"
#include "editors/settings/tgps_form.h"
#include "editors/settings/tvoice_encryption_form.h"
#include "settings_table_rig.h"
#include "tests/support/widget_test_main.h"

// Fills the four blocks with fixed or seeded random bytes, shows each tab and reads it, then
// demands the image be byte-for-byte unchanged.
class TestGpsPrivacyEmergencyDtmfAnyBytes : public QObject {
    Q_OBJECT

    // Reads every cell and opens each column's drop-down on the first row.
    static void ReadEverything(QWidget* form) {
        for (QTableView* t : form->findChildren<QTableView*>()) {
            const int rows = t->model()->rowCount(), columns = t->model()->columnCount();
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) (void)rig::Cell(t, r, c);
            // Only visible tables with rows open editors, and columns 0 and 1 are skipped.
            if (rows > 0 && t->isVisible())
                for (int c = 2; c < columns; ++c) {
                    // A double-click on the last row opens the cell's combo or line editor, which
                    // Escape closes unsaved.
                    rig::DoubleClick(t, rows - 1, c);
                    QWidget* editor = rig::OpenEditor<QComboBox>(t, "listViewComboBox");
                    if (!editor) editor = rig::OpenEditor<QLineEdit>(t, "listViewEdit");
                    if (editor) rig::Press(editor, Qt::Key_Escape);
                    else rig::DoubleClick(t, rows - 1, c);   // a cell that flips: flip it back
                }
        }
    }

private Q_SLOTS:
    void showingWritesNothing_data() {
        QTest::addColumn<int>("model");
        // Each model gets three rows: all 0xFF, all 0x00 and seeded random.
        QTest::addColumn<int>("fill");   // -1: pseudo-random bytes
        for (int model : {int(MODEL_MD390), int(MODEL_UV390)}) {
            const QByteArray name = model == MODEL_MD390 ? "256 KiB" : "832 KiB";
            QTest::newRow(name + " 0xFF") << model << 0xFF;
            QTest::newRow(name + " 0x00") << model << 0x00;
            QTest::newRow(name + " random") << model << -1;
        }
    }
    void showingWritesNothing() {
        QFETCH(int, model);
        QFETCH(int, fill);
        QueuedUserInterface ui;
        CCommon common(&ui);
        c_codeplug& s = rig::Load(common, 0, model);
        // A fixed seed makes the random rows give the same bytes on every run.
        std::mt19937 random(1234);
        auto Fill = [&](size_t offset, size_t n) {
            for (size_t i = offset; i < offset + n; ++i) s.image[i] = fill < 0 ? uint8_t(random()) : uint8_t(fill);
        };
        Fill(mm::kEnhancedPrivacyKeys, 128 + 16 + 32);
        Fill(mm::kEmergencySettings, 16 + 32 * 40);
        Fill(mm::kDtmf, 912);
        Fill(mm::kGpsSystems, 256);
        // Feature code 0x52 keeps the GPS table visible, so its drop-downs are opened too.
        s.views.basicInfo[3] = 0x52;
        const std::vector<uint8_t> before = s.image;
        TGPSForm gps(common);
        TVoiceEncryptionForm privacy(common);
        TEmergencySystemForm emergency(common);
        TDTMFForm dtmf(common);
        for (TEditorPage* page : std::initializer_list<TEditorPage*>{&gps, &privacy, &emergency, &dtmf}) {
            page->resize(1400, 800);
            page->show();
            QVERIFY(QTest::qWaitForWindowExposed(page));
            page->ShowPage();
            ReadEverything(page);
            page->hide();
        }
        // Any difference fails with the offset of the first changed byte.
        for (size_t i = 0; i < before.size(); ++i)
            if (s.image[i] != before[i]) QFAIL(qPrintable(QString("byte 0x%1 changed").arg(i, 0, 16)));
    }
};

QM_WIDGET_TEST(TestGpsPrivacyEmergencyDtmfAnyBytes)
#include "test_gps_privacy_emergency_dtmf_any_bytes.moc"
