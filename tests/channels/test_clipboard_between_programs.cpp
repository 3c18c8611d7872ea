// Channels copied in one running program are pasted in another. The test
// starts itself a second time as the copying program; both must share a
// display server (run under xvfb-run with the xcb platform).
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QTableView>
#include <QtTest>
#include <cstdio>
#include <string>
#include "codeplug/channels/channel_list.h"
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_init.h"
#include "codeplug/user_interface.h"
#include "editors/channels/tchannels_form.h"

namespace {

// Runs either as the test or, when started with this argument, as a helper that copies channels.
// The test starts a second copy of its own executable in the helper role and waits for the
// helper's line "copied" on standard output. The helper keeps its event loop running so its
// clipboard content stays on offer. Meanwhile the test fills a codeplug of its own, waits until
// the clipboard shows the channel format, pastes, checks the resulting records and then kills the
// helper.
constexpr const char* kCopyHelper = "--copy-helper";

// Loads the MD390 template into slot 0, then rewrites every channel record. The first `used`
// records get the prefix and a 1-based number (Fill(common, 7, "Far") gives Far1 .. Far7); the
// rest get an empty name.
void Fill(CCommon& common, int used, const std::string& prefix) {
    const auto* tpl = common.TemplateForModel(MODEL_MD390);
    common.SetCodeplug(0, MODEL_MD390, "", int64_t(tpl->size()), tpl->data());
    c_codeplug& s = common.Current();
    for (int i = 0; i < s.views.channelCount; ++i)
        InitChannelAt(&s, i, i < used ? prefix + std::to_string(i + 1) : "");
}

// The other program: copies its channels 3..5, says so and keeps the
// clipboard until it is stopped.
int RunCopyHelper(QApplication& app) {
    CScriptedUserInterface ui(true);
    CCommon common(&ui);
    Fill(common, 7, "Far");
    TChannelsForm form(common);
    form.show();
    // Rows are zero-based, so the copy holds Far3, Far4 and Far5.
    form.SelectRows({2, 3, 4});
    form.CopySelection();
    std::printf("copied\n");
    // Without the flush the line can stay in the pipe's buffer, and the test's waitForReadyRead
    // would time out.
    std::fflush(stdout);
    return app.exec();
}

} // namespace

class TestClipboardBetweenPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pasteChannelsCopiedByAnotherProgram() {
        // On other platforms the two programs share no clipboard, so the test is skipped rather
        // than failed.
        if (QGuiApplication::platformName() != "xcb" && QGuiApplication::platformName() != "wayland")
            QSKIP("needs a display server shared by two programs");
        QProcess helper;
        helper.start(QCoreApplication::applicationFilePath(), {kCopyHelper});
        QVERIFY(helper.waitForStarted());
        QVERIFY(helper.waitForReadyRead(20000));
        QCOMPARE(helper.readLine().trimmed(), QByteArray("copied"));

        QueuedUi ui;
        CCommon common(&ui);
        Fill(common, 2, "Here");
        TChannelsForm form(common);
        form.show();
        // Polls while processing events, since the clipboard change made by the other process
        // arrives asynchronously.
        QTRY_VERIFY_WITH_TIMEOUT(ClipboardHasChannels(), 5000);
        form.PasteRecords();
        const c_codeplug& s = common.Current();
        // Two own channels plus three pasted after them: Here2 stays at index 1, Far3 lands at
        // index 2 and Far5 at index 4.
        QCOMPARE(form.findChild<QTableView*>("ListView")->model()->rowCount(), 5);
        QCOMPARE(ReadNameField(s.views.channels[1].b + 32, 16, -1), std::string("Here2"));
        QCOMPARE(ReadNameField(s.views.channels[2].b + 32, 16, -1), std::string("Far3"));
        QCOMPARE(ReadNameField(s.views.channels[4].b + 32, 16, -1), std::string("Far5"));
        QVERIFY(ui.messages.empty());

        helper.kill();
        helper.waitForFinished();
    }

private:
    struct QueuedUi : CScriptedUserInterface {
        std::vector<std::string> messages;
        void ShowMessage(const std::string& text, MsgIcon) override { messages.push_back(text); }
    };
    static bool ClipboardHasChannels() {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(QString::fromStdString(ChannelListKind().mimeType));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The first argument chooses the role before the test runner sees the arguments.
    if (argc > 1 && QString(argv[1]) == kCopyHelper) return RunCopyHelper(app);
    TestClipboardBetweenPrograms test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clipboard_between_programs.moc"
