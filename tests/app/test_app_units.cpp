// The shell's non-window parts: tone samples, beep playback, the INI format,
// the settings file rules, the Save As name rule and window placement.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <future>
#include "settings_file/app_settings.h"
#include "app/beep_player.h"
#include "settings_file/ini_file.h"
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include "app/editor_factory.h"
#include "app/main_form.h"
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_text.h"
#include "codeplug/text/all_text_sections.h"
#include "app/tone_generator.h"
#include "app/window_placement.h"
#include "tests/support/widget_test_main.h"

namespace {
// Counts sign changes between neighbouring samples, with zero on the non-negative side: {-1, 0, 1}
// gives 1, because only the step from -1 to 0 changes side.
int ZeroCrossings(const std::vector<int16_t>& s) {
    int count = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0 && s[i] >= 0) || (s[i - 1] >= 0 && s[i] < 0)) ++count;
    return count;
}

// QVERIFY returns from this helper only, so after a failed open the calling test goes on with the
// file unwritten.
void WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// text.
QByteArray ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
} // namespace

class TestAppUnits : public QObject {
    Q_OBJECT
private slots:
    void toneHasPitchAndLength_data() {
        QTest::addColumn<int>("hertz");
        QTest::addColumn<int>("ms");
        QTest::newRow("warning 440 Hz 100 ms") << 440 << 100;
        QTest::newRow("programming 800 Hz 500 ms") << 800 << 500;
    }
    void toneHasPitchAndLength() {
        QFETCH(int, hertz);
        QFETCH(int, ms);
        const auto samples = GenerateTone(hertz, ms);
        // The length is multiplied before the division by 1000, so a short tone keeps its exact
        // sample count instead of being rounded down to whole seconds first.
        QCOMPARE(int(samples.size()), kToneSampleRate * ms / 1000);
        // Two zero crossings per period; allow one for where the tone starts.
        const int expected = 2 * hertz * ms / 1000;
        QVERIFY2(std::abs(ZeroCrossings(samples) - expected) <= 1,
                 qPrintable(QString("crossings %1, expected %2").arg(ZeroCrossings(samples)).arg(expected)));
        const auto peak = *std::max_element(samples.begin(), samples.end());
        QVERIFY(peak > 4000);                              // audible
        // A start and end near zero show the envelope ramps in and out; a tone cut off at full
        // level would click.
        QVERIFY(std::abs(samples.front()) < 100);          // faded in: no click
        QVERIFY(std::abs(samples.back()) < 100);
        // A zero pitch or a zero length gives no samples at all, not a silent buffer.
        QVERIFY(GenerateTone(0, 100).empty());
        QVERIFY(GenerateTone(440, 0).empty());
    }

    void beepNeverHangs() {
        // With or without a sound device, playing returns at once and the
        // queue drains within the tones' length plus device set-up.
        CBeepPlayer player;
        QElapsedTimer timer;
        timer.start();
        // Ten tones of 100 ms each must be queued within 50 ms, which shows that Play never waits
        // for playback, even when the queue is full.
        for (int i = 0; i < 10; ++i) player.Play(440, 100);   // more than the queue takes
        QVERIFY(timer.elapsed() < 50);
        // WaitIdle runs on its own thread, so the ten-second limit can be checked with wait_for
        // instead of blocking the test.
        auto done = std::async(std::launch::async, [&] { player.WaitIdle(); });
        QVERIFY(done.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
    }

    void handWrittenIniReadsBack() {
        // The text mixes the cases of section and key names, pads keys with spaces, repeats a key
        // and puts '=' inside a value, so each parsing rule is checked by one of the comparisons
        // below.
        const CIniFile ini = CIniFile::Parse(
            "; remembered by hand\r\n"
            "[mainform]\r\n"
            "  Top = 12 \r\n"
            "left=-30\r\n"
            "Width=abc\r\n"
            "[Misc]\r\n"
            "Style=Fusion Dark\r\n"
            "WarningBeep=2\r\n"
            "Style=Windows\r\n"
            "[CodePlug]\r\n"
            "File0=/home/op/My Codeplugs/a=b.rdt\r\n");
        // "  Top = 12 " in the lower-case section "mainform" still reads as 12: names match
        // without case, and the spaces around key and value are trimmed.
        QCOMPARE(ini.Integer("MainForm", "Top", 0), 12);
        QCOMPARE(ini.Integer("MainForm", "Left", 0), -30);
        QCOMPARE(ini.Integer("MainForm", "Width", 77), 77);      // not a number: default
        QCOMPARE(ini.Integer("MainForm", "Height", 55), 55);     // missing: default
        QCOMPARE(ini.String("Misc", "Style", ""), QString("Fusion Dark"));   // first of repeated keys
        QCOMPARE(ini.Boolean("Misc", "WarningBeep", false), true);           // any non-zero is true
        // The line is split at its first '=' only, so "a=b.rdt" stays part of the value.
        QCOMPARE(ini.String("CodePlug", "File0", ""), QString("/home/op/My Codeplugs/a=b.rdt"));
        // An unknown section gives an empty result, not a default value.
        QVERIFY(!ini.Value("Nowhere", "Top"));
    }

    void iniFileFromAnotherEditorReadsBack_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray body = "[MainForm]\r\nTop=5\r\n[CodePlug]\r\nFile0=/home/j";
        // Both rows hold the same path in two encodings, and Load must give the single Unicode
        // string compared below for each of them.
        QTest::newRow("UTF-8 with byte order mark") << "\xEF\xBB\xBF" + body + "\xC3\xBCrgen/a.rdt\r\n";
        QTest::newRow("Latin-1") << body + "\xFCrgen/a.rdt\r\n";
    }
    void iniFileFromAnotherEditorReadsBack() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.ini");
        WriteText(path, bytes);
        const CIniFile ini = CIniFile::Load(path);
        QCOMPARE(ini.Integer("MainForm", "Top", 0), 5);
        QCOMPARE(ini.String("CodePlug", "File0", ""), QString::fromUtf8("/home/j\u00FCrgen/a.rdt"));
    }

    void writesKeysInOrderAndReadsThemBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath("quillmere.ini");
        t_app_settings s;
        s.top = 40; s.left = 50; s.width = 1000; s.height = 600;
        s.style = "Fusion";
        s.selected = 2;
        // Empty entries are not written, and the others keep their slot numbers: File0 and File2
        // appear, File1 and File3 do not.
        s.files = {"/c/one.rdt", "", "/c/three.rdt", ""};
        s.codeplugPath = "/c";
        s.firmwarePath = "/fw";
        s.flashPath = "/flash";
        s.csvPath = "/csv";
        s.listPath = "/lists";
        s.decimalSign = ',';
        s.warningBeep = false;
        s.tab = 12;
        s.country = "Germany";
        QVERIFY(WriteSettingsFile(path, s));
        // The comparison is byte for byte: LF line endings, a blank line between sections, the
        // keys in a fixed order, and the key spelled DecimapPoint as it stands.
        QCOMPARE(ReadText(path),
                 QByteArray("[MainForm]\nTop=40\nLeft=50\nWidth=1000\nHeight=600\n\n"
                            "[Misc]\nStyle=Fusion\nDecimapPoint=,\nWarningBeep=0\nTab=12\n\n"
                            "[CodePlug]\nSelected=2\nFile0=/c/one.rdt\nFile2=/c/three.rdt\n\n"
                            "[FileDir]\nCodeplugPath=/c\nFirmwarePath=/fw\nFlashPath=/flash\nCsvPath=/csv\nListPath=/lists\n\n"
                            "[Contacts]\nCountry=Germany\n"));
        const t_app_settings r = ReadSettingsFile(path, t_app_settings{});
        QCOMPARE(r.top, 40); QCOMPARE(r.left, 50); QCOMPARE(r.width, 1000); QCOMPARE(r.height, 600);
        QCOMPARE(r.style, QString("Fusion"));
        QCOMPARE(r.selected, 2);
        QCOMPARE(r.files[0], QString("/c/one.rdt"));
        // A file entry missing from the file reads back as an empty string.
        QCOMPARE(r.files[1], QString());
        QCOMPARE(r.files[2], QString("/c/three.rdt"));
        QCOMPARE(r.codeplugPath, QString("/c"));
        QCOMPARE(r.firmwarePath, QString("/fw"));
        QCOMPARE(r.flashPath, QString("/flash"));
        QCOMPARE(r.csvPath, QString("/csv"));
        QCOMPARE(r.listPath, QString("/lists"));
        QCOMPARE(r.decimalSign, ',');
        QCOMPARE(r.warningBeep, false);
        QCOMPARE(r.tab, 12);
        QCOMPARE(r.country.value_or(""), QString("Germany"));

        // Without a contacts filter the section is left out.
        s.country.reset();
        // With country unset, the whole [Contacts] section is left out, not written empty.
        QVERIFY(WriteSettingsFile(path, s));
        QVERIFY(!ReadText(path).contains("Contacts"));
    }

    void missingFileGivesDefaults() {
        QTemporaryDir dir;
        t_app_settings defaults;
        defaults.top = 7; defaults.width = 999; defaults.decimalSign = ','; defaults.codeplugPath = "/exe";
        // With no file, every field comes from the defaults that were passed in.
        const t_app_settings r = ReadSettingsFile(dir.filePath("none.ini"), defaults);
        QCOMPARE(r.top, 7);
        QCOMPARE(r.width, 999);
        QCOMPARE(r.decimalSign, ',');
        // These fields were not set in the defaults, so they show the initial values of
        // t_app_settings.
        QCOMPARE(r.warningBeep, true);
        QCOMPARE(r.selected, 0);
        QCOMPARE(r.codeplugPath, QString("/exe"));
        QVERIFY(!r.country);
    }

    void settingsFileThatIsNotARegularFileIsNeitherReadNorReplaced() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("q.ini");
        // A named pipe: opening it for reading would block until some writer appears.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        t_app_settings defaults;
        defaults.top = 7;
        // The read returns the defaults at once instead of waiting on the pipe.
        QCOMPARE(ReadSettingsFile(fifo, defaults).top, 7);   // returns at once, no writer awaited
        QVERIFY(!WriteSettingsFile(fifo, defaults));
        // The failed write leaves the pipe in place; it is not replaced by a regular file.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

        // A settings file reached through a link is updated where it lives.
        WriteText(dir.filePath("real.ini"), "[MainForm]\nTop=1\n");
        QVERIFY(QFile::link(dir.filePath("real.ini"), dir.filePath("link.ini")));
        // The write goes through link.ini, which stays a link afterwards, and real.ini gets Top=7.
        QVERIFY(WriteSettingsFile(dir.filePath("link.ini"), defaults));
        QVERIFY(QFileInfo(dir.filePath("link.ini")).isSymLink());
        QCOMPARE(ReadSettingsFile(dir.filePath("real.ini"), t_app_settings{}).top, 7);
    }

    void readRules_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("systemSign");
        QTest::addColumn<int>("selected");
        QTest::addColumn<char>("sign");
        // Selected is limited to the indices 0 to 3: 7 becomes 3 and -2 becomes 0.
        QTest::newRow("Selected=7 is slot 4") << QByteArray("[CodePlug]\nSelected=7\n") << '.' << 3 << '.';
        QTest::newRow("Selected=-2 is slot 1") << QByteArray("[CodePlug]\nSelected=-2\n") << '.' << 0 << '.';
        // Only the first character is used, and only ',' or '.' replaces the system sign; "x" or
        // an empty value keeps the sign passed in the defaults.
        QTest::newRow("DecimapPoint=,5 takes the comma") << QByteArray("[Misc]\nDecimapPoint=,5\n") << '.' << 0 << ',';
        QTest::newRow("DecimapPoint=x is ignored") << QByteArray("[Misc]\nDecimapPoint=x\n") << ',' << 0 << ',';
        QTest::newRow("DecimapPoint empty is ignored") << QByteArray("[Misc]\nDecimapPoint=\n") << ',' << 0 << ',';
        QTest::newRow("DecimapPoint=. over a comma") << QByteArray("[Misc]\nDecimapPoint=.\n") << ',' << 0 << '.';
    }
    void readRules() {
        QFETCH(QByteArray, text);
        QFETCH(char, systemSign);
        QFETCH(int, selected);
        QFETCH(char, sign);
        QTemporaryDir dir;
        const QString path = dir.filePath("q.ini");
        WriteText(path, text);
        t_app_settings defaults;
        defaults.decimalSign = systemSign;
        const t_app_settings r = ReadSettingsFile(path, defaults);
        QCOMPARE(r.selected, selected);
        QCOMPARE(r.decimalSign, sign);
    }

    void settingsFileLivesBesideTheExecutable() {
        QTemporaryDir dir;
        // The extension of the executable is dropped before ".ini" is added, so "quillmere" and
        // "quillmere.bin" both give "quillmere.ini".
        QCOMPARE(SettingsPathFor(dir.filePath("quillmere"), "/cfg"), dir.filePath("quillmere.ini"));
        QCOMPARE(SettingsPathFor(dir.filePath("quillmere.bin"), "/cfg"), dir.filePath("quillmere.ini"));
        // No folder to write in: the user's configuration folder.
        QCOMPARE(SettingsPathFor(dir.filePath("gone/quillmere"), "/cfg"), QString("/cfg/quillmere/quillmere.ini"));
        // The fallback folder is made by the first write.
        t_app_settings s;
        s.style = "Fusion";
        // The "cfg" folder under the temporary folder does not exist yet, so this write must
        // create it.
        const QString fallback = SettingsPathFor(dir.filePath("gone/quillmere"), dir.filePath("cfg"));
        QVERIFY(WriteSettingsFile(fallback, s));
        QCOMPARE(ReadSettingsFile(fallback, t_app_settings{}).style, QString("Fusion"));
    }

    void failedWriteReportsFalse() {
        // The folder of the settings file is a plain file: nothing can be written there.
        QTemporaryDir dir;
        WriteText(dir.filePath("blocker"), "x");
        // The folder in the path is a plain file, so the write reports false.
        QVERIFY(!WriteSettingsFile(dir.filePath("blocker/quillmere.ini"), t_app_settings{}));
        // The failed write leaves the blocking file's content unchanged.
        QCOMPARE(ReadText(dir.filePath("blocker")), QByteArray("x"));
    }

    void saveAsNameRule_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // ".rdt" is added unless the last name of the path already ends in it, in any case:
        // "a.rdt.bak" gets the extension, and so does "plug" under a folder named "x.rdt".
        QTest::newRow("no extension") << "/c/name" << "/c/name.rdt";
        QTest::newRow("upper-case RDT kept") << "/c/name.RDT" << "/c/name.RDT";
        QTest::newRow("rdt not at the end") << "/c/a.rdt.bak" << "/c/a.rdt.bak.rdt";
        QTest::newRow("folder named .rdt") << "/c/x.rdt/plug" << "/c/x.rdt/plug.rdt";
        QTest::newRow("doubled rdt kept") << "/c/a.rdt.rdt" << "/c/a.rdt.rdt";
        QTest::newRow(".rdt in a folder name") << "/c/plugs.rdt.d/name.rdt" << "/c/plugs.rdt.d/name.rdt";
    }
    void saveAsNameRule() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(TMainForm::WithRdtExtension(chosen), saved);
    }

    // The application joins every record list to the codeplug as text, in
    // the order of the radio's memory, the channels last.
    void editorsJoinEveryListToTheText() {
        CCommon common;
        const auto* tpl = common.TemplateForModel(MODEL_UV390);
        // This loads the model's template image into slot 0; the result 0 means the load
        // succeeded.
        QCOMPARE(common.SetCodeplug(0, MODEL_UV390, "", int64_t(tpl->size()), tpl->data()), 0);
        const std::string text = ExportCodeplugText(AllTextSections(), common.Current());
        size_t at = 0;
        for (const char* key : {"\ntext messages:\n", "\ncontacts:\n", "\nrx group lists:\n", "\nzones:\n",
                                "\nscan lists:\n", "\nchannels:\n"}) {
            // Each search starts where the previous heading was found, so the check passes only if
            // the headings appear in this order.
            at = text.find(key, at);
            QVERIFY2(at != std::string::npos, key);
        }
        // A bank with no entries is written as an empty list.
        QVERIFY(text.find("    bank b: []\n") != std::string::npos);
    }

    void placementKeepsWindowReachable_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");
        // Virtual screen 0,0 1920x1080 with a 40-pixel task bar.
        QTest::newRow("inside stays") << QRect(100, 100, 970, 530) << QPoint(100, 100);
        // From x = -2000 the window is moved to 100 - 970 = -870, which leaves 100 px of its 970
        // px width on the screen's left edge.
        QTest::newRow("far left keeps 100 px") << QRect(-2000, 100, 970, 530) << QPoint(100 - 970, 100);
        // The right edge gives 1920 - 100 = 1820, again leaving 100 px visible.
        QTest::newRow("far right keeps 100 px") << QRect(1900, 100, 970, 530) << QPoint(1820, 100);
        QTest::newRow("above the top") << QRect(10, -50, 970, 530) << QPoint(10, 0);
        // The usable bottom is 1080 - 40 = 1040 above the task bar, and the top of the window is
        // moved to 80 px above that, which is 960.
        QTest::newRow("below the bottom") << QRect(10, 1070, 970, 530) << QPoint(10, 1080 - 40 - 80);
    }
    void placementKeepsWindowReachable() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(KeepOnScreen(frame, QRect(0, 0, 1920, 1080), 40), expected);
    }
};

QM_WIDGET_TEST(TestAppUnits)
#include "test_app_units.moc"
