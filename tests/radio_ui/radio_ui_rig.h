#pragma once
// The programming window over emulated radios, with a clock that never waits
// and a user interface that records what the user would see and hear.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include "codeplug/codeplug.h"
#include "codeplug/user_interface.h"
#include "radio/emulated_usb_backend.h"
#if __has_include("radio/manual_clock.h")
#include "radio/manual_clock.h"
#endif
#include "radio/ui/program_radio_form.h"

struct UiEvent {
    std::string kind;   // "beep", "ask", "box"
    std::string text;
    int hertz = 0, milliseconds = 0;
    MsgIcon icon = MsgIcon::None;
};

class RecordingUi : public CUserInterface {
public:
    bool AskYesNo(const std::string& text, MsgIcon icon, bool) override {
        events.push_back({"ask", text, 0, 0, icon});
        return answer;
    }
    void ShowMessage(const std::string& text, MsgIcon icon) override {
        events.push_back({"box", text, 0, 0, icon});
        if (onMessage) onMessage();
    }
    void Beep(int hertz, int milliseconds) override { events.push_back({"beep", "", hertz, milliseconds}); }
    void WarningBeep() override { events.push_back({"warning-beep", "", 0, 0, MsgIcon::None}); }

    // The boxes shown, in order.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> boxes;
        for (const UiEvent& e : events)
            if (e.kind == "box") boxes.push_back(e.text);
        return boxes;
    }
    // True when every box or question with this text came right after a beep of this tone.
    bool EachPrecededByBeep(const std::string& text, int hertz, int milliseconds) const {
        int seen = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].kind == "beep" || events[i].text != text) continue;
            ++seen;
            if (i == 0 || events[i - 1].kind != "beep" || events[i - 1].hertz != hertz ||
                events[i - 1].milliseconds != milliseconds)
                return false;
        }
        return seen > 0;
    }

    bool answer = false;
    std::vector<UiEvent> events;
    std::function<void()> onMessage;
};

struct RadioUiRig {
    // sections: what the check before Write Codeplug walks (none: it finds nothing).
    explicit RadioUiRig(int radioCount = 1, EmulatedRadioOptions options = {}, TextSectionList sections = {}) {
        for (int i = 0; i < radioCount; ++i) AddRadio(options);
        form = std::make_unique<TProgramRadioForm>(common, std::move(sections), ui, backend, clock);
    }
    EmulatedRadio& AddRadio(EmulatedRadioOptions options = {}) {
        radios.push_back(std::make_unique<EmulatedRadio>(options));
        backend.Attach(radios.back().get());
        return *radios.back();
    }
    EmulatedRadio& Radio(int i = 0) { return *radios[size_t(i)]; }

    template <class T = QPushButton>
    T* W(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QComboBox* Box() const { return W<QComboBox>("USBDeviceComboBox"); }
    // Waits until the window has scanned for radios `count` more times.
    bool WaitForScans(int count, int timeoutMs) {
        const int target = backend.scans + count;
        return QTest::qWaitFor([&] { return backend.scans >= target; }, timeoutMs);
    }
    QString Log() const { return W<QPlainTextEdit>("Memo1")->toPlainText(); }
    bool Logged(const QString& line) const { return Log().split(QLatin1Char('\n')).contains(line); }

    std::vector<std::unique_ptr<EmulatedRadio>> radios;
    CEmulatedUsbBackend backend;
    CManualClock clock;
    RecordingUi ui;
    CCommon common{&ui};
    std::unique_ptr<TProgramRadioForm> form;   // last: goes first
};

// Answers the next file dialog with this name once its own event loop runs.
inline void AnswerFileDialog(QWidget* owner, const char* name, const QString& file) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, poll, [owner, name, file, poll] {
        auto* dialog = owner->findChild<QFileDialog*>(QString::fromLatin1(name));
        if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog) return;
        poll->stop();
        poll->deleteLater();
        QPointer<QFileDialog> guard(dialog);
        // Answered a little later: a dialog still being shown would miss it.
        QTimer::singleShot(20, [guard, file] {
            if (!guard) return;
            if (file.isEmpty()) {
                guard->reject();
                return;
            }
            // Typed into the name box, as a user would; the dialog lists its folder in the background.
            if (auto* edit = guard->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(file);
            QMetaObject::invokeMethod(guard.data(), "accept");
        });
    });
    poll->start(5);
}
