/*
 * Modal window that runs radio jobs over a CRadioLink for one codeplug slot. A ticker calls
 * ScanDevices about every kScanInterval steps; each scan refills the radio list and keeps the
 * user's choice. Each button handler copies the chosen radio into the link with SyncSelection and
 * then runs its job on the window's thread through RunJob. The link's hooks write back into the
 * log and progress bar and pump events, so the window keeps painting. A running job or a busy link
 * makes the window busy, and while busy it refuses scans, new jobs and closing.
 */
#include "radio/ui/program_radio_form.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_check.h"
#include "codeplug/user_interface.h"
#include "radio/radio_jobs.h"
#include "radio/ui/read_write_thread.h"

namespace {
constexpr int kScanInterval = 500;   // ticker steps of about 1 ms between scans
constexpr int kWindowWidth = 640;
constexpr int kMinimumHeight = 460;
constexpr int kBottomMargin = 80;    // the caption stays this far above the desktop's bottom
const char* const kBinFilter = "*.bin (*.bin);;*.* (*)";

// Both conversions use QFile's local file-name encoding, so a path survives the trip between
// std::string and QString.
std::string ToFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString FromFileName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// Clears a flag when a job ends, however it ends.
struct FlagGuard {
    explicit FlagGuard(bool& flag) : flag(flag) { flag = true; }
    ~FlagGuard() { flag = false; }
    bool& flag;
};
} // namespace

TProgramRadioForm::TProgramRadioForm(CCommon& common, TextSectionList sections, CUserInterface& ui,
                                     CUsbBackend& backend, CClock& baseClock, QWidget* parent)
    : QDialog(parent), common(common), sections(std::move(sections)), ui(ui), clock(baseClock), link(backend, clock) {
    setObjectName(QStringLiteral("ProgramRadioForm"));
    setWindowTitle(QStringLiteral("Program Radio"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(true);
    CreateControls();

    // The hooks reach widgets made by CreateControls, so they are wired only after it has run.
    link.hooks.log = [this](const std::string& line) { AppendLog(line); };
    link.hooks.progress = [this](int value) { ShowProgress(value); };
    link.hooks.refreshButtons = [this] { RefreshButtons(); };
    link.hooks.processEvents = [this] { KeepPainting(); };
    link.hooks.waiting = [this](double elapsed, double timeout) { ShowWaiting(elapsed, timeout); };

    // The list stays empty and disabled until the first scan fills it.
    USBDeviceComboBox->clear();
    USBDeviceComboBox->setEnabled(false);

    ticker = new TReadWriteThread(this, {}, [this] { ScanDevices(); }, {});
    // The interval must be set before start, when the ticker begins to run.
    ticker->interval = kScanInterval;
    // Low, but not Linux's idle class: an idle-class thread gets no time at all
    // while the machine is busy, and the radio list would stop following the
    // radios for as long as that lasts.
    ticker->start(QThread::LowestPriority);
    // No entry is selected yet, so every radio button starts disabled.
    RefreshButtons();
}

TProgramRadioForm::~TProgramRadioForm() {
    // closing is set first, so a scan that gets in before the ticker stops returns at once. The
    // ticker is interrupted and waited for before it is deleted, and the link is closed only after
    // no scan can reach it.
    closing = true;
    ticker->requestInterruption();
    ticker->wait();
    delete ticker;
    ticker = nullptr;
    link.CloseLink(true);
}

void TProgramRadioForm::CreateControls() {
    auto button = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoDefault(false);   // Enter must not start a radio job
        return b;
    };

    CodeplugLabel = new QLabel(QStringLiteral(" No Codeplug loaded "), this);
    CodeplugLabel->setObjectName(QStringLiteral("CodeplugLabel"));
    QFont larger = CodeplugLabel->font();
    // The caption is drawn bold at 1.4 times the normal size.
    larger.setPointSizeF(larger.pointSizeF() * 1.4);
    larger.setBold(true);
    CodeplugLabel->setFont(larger);

    deviceLabel = new QLabel(QStringLiteral("Radio "), this);
    deviceLabel->setObjectName(QStringLiteral("Label1"));
    USBDeviceComboBox = new QComboBox(this);
    USBDeviceComboBox->setObjectName(QStringLiteral("USBDeviceComboBox"));
    USBDeviceComboBox->setToolTip(QStringLiteral("Select the radio to read/write "));
    USBDeviceComboBox->setInsertPolicy(QComboBox::NoInsert);
    USBDeviceComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    USBDeviceComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    deviceLabel->setBuddy(USBDeviceComboBox);

    QueryUSBDeviceButton = button("QueryUSBDeviceButton", "?", "Query the selected USB device ");
    RebootButton = button("RebootButton", "Reboot", "Reboots the radio");
    CloseBitBtn = button("CloseBitBtn", "Close", "Close this window");
    ReadFirmwareBitBtn = button("ReadFirmwareBitBtn", "Read Firmware", "Read and save the current radios firmware");
    ReadCodeplugRadioBitBtn = button("ReadCodeplugRadioBitBtn", "Read Codeplug", "Read codeplug from the radio");
    SaveFlashChipBitBtn = button("SaveFlashChipBitBtn", "Read Flash Chip",
                                 "Reads and saves the entire contents of the SPI flash chip");
    EraseUserDatabaseBitBtn = button("EraseUserDatabaseBitBtn", "Erase User Database", "Erase the large user database");
    WriteFirmwareBitBtn = button("WriteFirmwareBitBtn", "Write Firmware", "Write new firmware to the radio");
    WriteCodeplugRadioBitBtn = button("WriteCodeplugRadioBitBtn", "Write Codeplug", "Write codeplug to the radio");
    WriteFlashChipBitBtn =
        button("WriteFlashChipBitBtn", "Write Flash Chip",
               "WARNING !!     Writes the entire contents of the SPI flash chip from a previously saved file ");
    WriteDatabaseRadioBitBtn =
        button("WriteDatabaseRadioBitBtn", "Write User Database", "Write the large database to the radio  ");
    ClearButton = button("ClearButton", "Clear", "Clears the text below");
    // The "?" button is made 1.5 times as wide as it is tall.
    QueryUSBDeviceButton->setFixedWidth(QueryUSBDeviceButton->sizeHint().height() * 3 / 2);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar uses the link's own scale, and ShowProgress clamps into it.
    progressBar->setRange(0, CRadioLink::kProgressMax);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    logView = new QPlainTextEdit(this);
    logView->setObjectName(QStringLiteral("Memo1"));
    logView->setReadOnly(true);
    logView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A long line wraps at the window's edge: the whole message is in view.
    logView->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    logView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logView->clear();

    databaseMenu = new QMenu(this);
    databaseMenu->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* website = databaseMenu->addAction(QStringLiteral("Go to database &website"));
    website->setObjectName(QStringLiteral("GoToDatabaseWebsiteMenuItem"));
    QAction* shown = databaseMenu->addAction(QStringLiteral("Write only the countries shown"));
    shown->setObjectName(QStringLiteral("WriteShownCountriesMenuItem"));
    // The "countries shown" entry is enabled only while a shownUserDatabase source is set. This is
    // checked each time the menu opens.
    connect(databaseMenu, &QMenu::aboutToShow, this, [this, shown] { shown->setEnabled(bool(shownUserDatabase)); });
    connect(shown, &QAction::triggered, this, [this] {
        SyncSelection();
        RunJob([this] { WriteUserDatabase(link, ui, shownUserDatabase ? shownUserDatabase() : UserDatabaseSource()); });
    });
    databaseMenu->addSeparator();
    // Cancel has no handler: choosing it only closes the menu.
    QAction* cancel = databaseMenu->addAction(QStringLiteral("&Cancel"));
    cancel->setObjectName(QStringLiteral("CancelMenuItem"));
    connect(website, &QAction::triggered, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(kDatabaseWebsite))); });
    // A right-click on Write User Database opens the menu at the point clicked.
    WriteDatabaseRadioBitBtn->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WriteDatabaseRadioBitBtn, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { databaseMenu->popup(WriteDatabaseRadioBitBtn->mapToGlobal(pos)); });

    auto dialog = [this](const char* name, QFileDialog::AcceptMode mode) {
        auto* d = new QFileDialog(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setAcceptMode(mode);
        // The save dialog accepts a new file name, while the open dialog accepts only an existing
        // file.
        d->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        d->setDefaultSuffix(QStringLiteral("bin"));
        d->setNameFilters(QString::fromLatin1(kBinFilter).split(QStringLiteral(";;")));
        // The filters read "*.bin" and "*.*", not their patterns a second time.
        d->setOption(QFileDialog::HideNameFilterDetails);
        return d;
    };
    flashSaveDialog = dialog("SaveDialogBin", QFileDialog::AcceptSave);
    firmwareOpenDialog = dialog("OpenDialogBin", QFileDialog::AcceptOpen);

    auto* deviceRow = new QHBoxLayout;
    deviceRow->addWidget(deviceLabel);
    deviceRow->addWidget(USBDeviceComboBox, 1);
    deviceRow->addWidget(QueryUSBDeviceButton);
    deviceRow->addWidget(RebootButton);
    deviceRow->addWidget(CloseBitBtn);

    auto* jobs = new QGridLayout;
    jobs->addWidget(ReadFirmwareBitBtn, 0, 0);
    jobs->addWidget(ReadCodeplugRadioBitBtn, 0, 1);
    jobs->addWidget(SaveFlashChipBitBtn, 0, 2);
    jobs->addWidget(EraseUserDatabaseBitBtn, 0, 3);
    jobs->addWidget(WriteFirmwareBitBtn, 1, 0);
    jobs->addWidget(WriteCodeplugRadioBitBtn, 1, 1);
    jobs->addWidget(WriteFlashChipBitBtn, 1, 2);
    jobs->addWidget(WriteDatabaseRadioBitBtn, 1, 3);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(progressBar, 1);
    progressRow->addWidget(ClearButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CodeplugLabel);
    layout->addLayout(deviceRow);
    layout->addLayout(jobs);
    layout->addLayout(progressRow);
    layout->addWidget(logView, 1);

    // The width is fixed at 640, or at the layout's minimum if that is wider. The height can grow
    // from 460 and starts at 580.
    setFixedWidth(std::max(kWindowWidth, layout->minimumSize().width()));
    setMinimumHeight(kMinimumHeight);
    resize(kWindowWidth, kMinimumHeight + 120);

    // activated fires only on a choice made by the user, not when a scan sets the index.
    connect(USBDeviceComboBox, &QComboBox::activated, this, &TProgramRadioForm::DeviceChosen);
    connect(QueryUSBDeviceButton, &QPushButton::clicked, this, &TProgramRadioForm::QueryClicked);
    connect(RebootButton, &QPushButton::clicked, this, &TProgramRadioForm::RebootClicked);
    connect(CloseBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::close);
    connect(ReadCodeplugRadioBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::ReadCodeplugClicked);
    connect(WriteCodeplugRadioBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::WriteCodeplugClicked);
    connect(SaveFlashChipBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::ReadFlashChipClicked);
    connect(EraseUserDatabaseBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::EraseUserDatabaseClicked);
    connect(WriteDatabaseRadioBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::WriteUserDatabaseClicked);
    connect(WriteFirmwareBitBtn, &QPushButton::clicked, this, &TProgramRadioForm::WriteFirmwareClicked);
    connect(ClearButton, &QPushButton::clicked, logView, &QPlainTextEdit::clear);
}

// ---------------------------------------------------------------- showing and closing

bool TProgramRadioForm::PrepareFor(int index) {
    // An index with no slot is refused and the window is not shown. Resetting noRadioHintGiven
    // lets the no-radio hint appear again on each opening.
    if (!common.Slot(index)) return false;
    slotIndex = index;
    noRadioHintGiven = false;
    ShowSlotName();
    RefreshButtons();
    return true;
}

// The slot's model and file, kept current: a read from the radio or a save
// elsewhere changes them while the window is open.
void TProgramRadioForm::ShowSlotName() {
    const c_codeplug* slot = common.Slot(slotIndex);
    if (!slot) return;
    // Example: slot index 0 shows " Codeplug 1 .. " followed by the slot summary. The text is set
    // only when it changes, because RefreshButtons calls this often.
    const QString text = QStringLiteral(" Codeplug %1 .. %2 ").arg(slotIndex + 1).arg(FromFileName(SlotSummary(*slot)));
    if (CodeplugLabel->text() != text) CodeplugLabel->setText(text);
}

bool TProgramRadioForm::SlotHasCodeplug() const {
    const c_codeplug* slot = common.Slot(slotIndex);
    // A slot whose image is empty counts as holding no codeplug.
    return slot && !slot->image.empty();
}

void TProgramRadioForm::Execute(int index) {
    if (!PrepareFor(index)) return;
    exec();
}

// Busy means either the link is busy or RunJob is inside a job.
bool TProgramRadioForm::IsBusy() const { return link.IsBusy() || jobRunning; }

bool TProgramRadioForm::CanClose() {
    if (IsBusy()) {
        // A busy window beeps, explains and stays open.
        ui.Beep(800, 500);
        ui.ShowMessage(kBusyText, MsgIcon::Information);
        return false;
    }
    // The link is closed and the slot forgotten, so the window needs PrepareFor again before its
    // next use.
    link.CloseLink(true);
    slotIndex = -1;
    return true;
}

void TProgramRadioForm::reject() {
    // Escape and the Close button both end up here, so every way of closing passes CanClose.
    if (CanClose()) QDialog::reject();
}

void TProgramRadioForm::closeEvent(QCloseEvent* event) {
    // A window that is already hidden closes without the busy check.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // reject hides the dialog only when CanClose agreed, so visibility afterwards decides whether
    // to accept the close.
    reject();   // runs the close guard
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

void TProgramRadioForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    const QScreen* screen = this->screen();
    if (!screen || !isVisible()) return;
    const int top = screen->virtualGeometry().top();
    // The frame's top is kept between the top of the virtual desktop and 80 px above the available
    // bottom. Example: an available bottom of 1040 gives 960, so a top of 1000 is moved to 960.
    // std::max keeps the lower bound no higher than the upper one, as std::clamp requires.
    const int bottom = std::max(top, screen->availableVirtualGeometry().bottom() - kBottomMargin);
    const QRect frame = frameGeometry();
    const int y = std::clamp(frame.top(), top, bottom);
    // The move raises another moveEvent, but the top is then in range, so no further move follows.
    if (y != frame.top()) move(frame.left(), y);
}

// ---------------------------------------------------------------- log and progress

void TProgramRadioForm::AppendLog(const std::string& line) {
    QString text = QString::fromLocal8Bit(line);
    // CRLF becomes LF and any lone CR is removed, so a line never shows stray breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.remove(QLatin1Char('\r'));
    logView->appendPlainText(text);
    // Scrolls to the end, so the newest line is always in view.
    logView->verticalScrollBar()->setValue(logView->verticalScrollBar()->maximum());
    KeepPainting();
}

void TProgramRadioForm::ShowProgress(int value) {
    value = std::clamp(value, progressBar->minimum(), progressBar->maximum());
    // Unchanged values are skipped, because the link may report the same value many times. repaint
    // paints the bar at once, and events are pumped only while a job runs.
    if (value == progressBar->value()) return;
    progressBar->setValue(value);
    progressBar->repaint();
    KeepPainting();
}

// While a busy radio is waited for, the bar shows how much of the wait has
// passed; afterwards the job's own progress comes back.
void TProgramRadioForm::ShowWaiting(double elapsed, double timeout) {
    // A negative elapsed value ends the wait and restores the saved progress. progressBeforeWait
    // of -1 means no wait is in progress.
    if (elapsed < 0) {
        if (progressBeforeWait >= 0) ShowProgress(progressBeforeWait);
        progressBeforeWait = -1;
        return;
    }
    if (progressBeforeWait < 0) progressBeforeWait = progressBar->value();
    // Example: with the bar at 300, elapsed 2 of timeout 8 shows a quarter of the maximum, and the
    // later negative call brings back 300. A timeout of 0 or less saves the value but leaves the
    // bar as it is.
    if (timeout > 0) ShowProgress(int(progressBar->maximum() * std::min(1.0, elapsed / timeout)));
}

// A job runs on the window's thread: let the window paint and react (every
// handler refuses while the job runs) rather than freeze.
void TProgramRadioForm::KeepPainting() {
    // Outside a job the dialog's own event loop is already running, so nothing is pumped.
    if (jobRunning) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---------------------------------------------------------------- device list

int TProgramRadioForm::SelectedDevice() const {
    const int entry = USBDeviceComboBox->currentIndex();
    if (entry < 0) return -1;
    bool ok = false;
    // Each entry's data is its index into link.deviceList at fill time. The result is -1 when
    // nothing is chosen, the data is not an int, or the list has since shrunk.
    const int device = USBDeviceComboBox->itemData(entry).toInt(&ok);
    return ok && device >= 0 && device < int(link.deviceList.size()) ? device : -1;
}

void TProgramRadioForm::SyncSelection() {
    const int device = SelectedDevice();
    link.selectedIndex = device;
    // With no valid selection, the path keeps its previous value.
    if (device >= 0) link.state.selected_device_path = link.deviceList[size_t(device)].device_path;
}

void TProgramRadioForm::ScanDevices() {
    CCriticalSection& lock = link.WindowLock();
    // If the window lock is held, this scan is skipped rather than waited for. Unlocker releases
    // the lock on every return below.
    if (!lock.TryLock()) return;
    struct Unlocker {
        CCriticalSection& lock;
        ~Unlocker() { lock.Unlock(); }
    } unlocker{lock};

    if (!isVisible() || closing || IsBusy()) return;
    // While the user looks at the open list, neither it nor the devices behind
    // its entries may change.
    if (USBDeviceComboBox->view()->isVisible()) return;

    link.ScanDevices();
    // The hint is logged once per PrepareFor, not on every empty scan.
    if (link.deviceList.empty() && !noRadioHintGiven) {
        noRadioHintGiven = true;
        for (const char* line : kNoRadioHint) AppendLog(line);
    }
    // With no radios and an empty list there is nothing to rebuild.
    if (link.deviceList.empty() && USBDeviceComboBox->count() == 0) return;

    // The current entry is matched by text, trimmed and lowercased, so the choice survives the
    // refill. If its text is gone, the first entry is chosen.
    const QString remembered = USBDeviceComboBox->currentText().trimmed().toLower();
    {
        // Blocks the list's signals while it is cleared and refilled, so none of the intermediate
        // changes is reported.
        const QSignalBlocker blocker(USBDeviceComboBox);
        USBDeviceComboBox->clear();
        int select = 0;
        for (size_t i = 0; i < link.deviceList.size(); ++i) {
            const t_usb_device& device = link.deviceList[i];
            const QString text = FromFileName(device.location) + QLatin1Char(' ') + FromFileName(device.device_path) +
                                 QLatin1Char(' ');
            USBDeviceComboBox->addItem(text, int(i));
            if (text.trimmed().toLower() == remembered) select = int(i);
        }
        // An empty list gets index -1, so SelectedDevice reports no radio.
        USBDeviceComboBox->setCurrentIndex(link.deviceList.empty() ? -1 : select);
    }
    // A single radio needs no choice, so the list is enabled only with two or more. RefreshButtons
    // below applies the busy check as well.
    USBDeviceComboBox->setEnabled(USBDeviceComboBox->count() > 1);

    // Widen the open list to its widest entry.
    const QFontMetrics metrics(USBDeviceComboBox->view()->font());
    int widest = 0;
    for (int i = 0; i < USBDeviceComboBox->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(USBDeviceComboBox->itemText(i) + QLatin1Char(' ')));
    if (USBDeviceComboBox->count() > USBDeviceComboBox->maxVisibleItems())
        widest += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The frame is counted on both sides.
    USBDeviceComboBox->view()->setMinimumWidth(widest + 2 * USBDeviceComboBox->view()->frameWidth());

    SyncSelection();
    RefreshButtons();
}

void TProgramRadioForm::RefreshButtons() {
    ShowSlotName();
    // Every radio job needs an idle window and a valid selected radio.
    const bool ok = !IsBusy() && SelectedDevice() >= 0;
    USBDeviceComboBox->setEnabled(ok && USBDeviceComboBox->count() > 1);
    // A slot without a codeplug (a radio is about to be read into it) offers
    // only the jobs that need none.
    for (QPushButton* b : {QueryUSBDeviceButton, ReadCodeplugRadioBitBtn, SaveFlashChipBitBtn, WriteFirmwareBitBtn})
        b->setEnabled(ok);
    // Reboot also needs the path that SyncSelection copied into the link.
    RebootButton->setEnabled(ok && !link.state.selected_device_path.empty());
    const bool hasCodeplug = SlotHasCodeplug();
    for (QPushButton* b : {WriteCodeplugRadioBitBtn, WriteDatabaseRadioBitBtn, EraseUserDatabaseBitBtn})
        b->setEnabled(ok && hasCodeplug);
    // These two buttons are never enabled here.
    ReadFirmwareBitBtn->setEnabled(false);
    WriteFlashChipBitBtn->setEnabled(false);
    // The 832 KiB radios take neither this firmware nor the MD-380's flash read-out.
    const c_codeplug* slot = common.Slot(slotIndex);
    const bool large = slot && Is832KModel(slot->model);
    const QString model = slot ? QString::fromStdString(ModelDisplayName(slot->model)) : QString();
    const struct {
        QPushButton* button;
        const char* hint;
        const char* why;
    } unavailable[] = {
        {WriteFirmwareBitBtn, "Write new firmware to the radio",
         "Not for the %1: the firmware files of this program are for the MD-380/390 only"},
        {SaveFlashChipBitBtn, "Reads and saves the entire contents of the SPI flash chip",
         "Not for the %1: its flash chip is read out only on the MD-380/390"},
    };
    // Tooltips are set again on every refresh, so moving from an 832K slot back to another model
    // restores the normal hint. The %1 is filled with the model's display name.
    for (const auto& entry : unavailable) {
        if (large) entry.button->setEnabled(false);
        entry.button->setToolTip(large ? QString::fromLatin1(entry.why).arg(model) : QString::fromLatin1(entry.hint));
    }
}

// ---------------------------------------------------------------- jobs

void TProgramRadioForm::RunJob(const std::function<void()>& job) {
    // Refused while busy. The buttons are refreshed inside the guard, so they are disabled during
    // the job, and again after the flag clears.
    if (IsBusy()) return;
    {
        const FlagGuard running(jobRunning);
        RefreshButtons();
        job();
    }
    RefreshButtons();
}

void TProgramRadioForm::DeviceChosen(int) {
    SyncSelection();
    RefreshButtons();
    // Choosing a radio queries it at once.
    if (SelectedDevice() >= 0) RunJob([this] { QueryRadio(link); });
}

void TProgramRadioForm::QueryClicked() {
    if (IsBusy() || SelectedDevice() < 0) return;
    SyncSelection();
    // The model string too, as the command line shows it.
    RunJob([this] { AppendLog("model: " + ReportedModel(link, QueryRadio(link, true))); });
}

void TProgramRadioForm::RebootClicked() {
    // Checks the same conditions that enable the Reboot button.
    if (IsBusy() || SelectedDevice() < 0 || link.state.selected_device_path.empty()) return;
    SyncSelection();
    RunJob([this] { RebootRadio(link); });
}

void TProgramRadioForm::ReadCodeplugClicked() {
    SyncSelection();
    RunJob([this] {
        // The job calls back with the filled slot's index, which is emitted as SlotFilled.
        ReadCodeplugFromRadio(link, common, slotIndex, ui, [this](int slot) { emit SlotFilled(slot); });
    });
    ShowSlotName();   // the slot no longer holds the file it was named after
}

void TProgramRadioForm::WriteCodeplugClicked() {
    if (!SlotHasCodeplug() || IsBusy()) return;
    // What would misbehave in the radio is asked about once the radio was
    // found to take this codeplug (one of another model is refused without a
    // question); No keeps the radio as it is.
    const auto findings = CheckCodeplug(sections, *common.Slot(slotIndex));
    const auto goAhead = [this, &findings] {
        if (findings.empty()) return true;
        ui.Beep(800, 500);
        return ui.AskYesNo(CheckQuestion(findings), MsgIcon::Question, false);
    };
    SyncSelection();
    RunJob([this, &goAhead] { WriteCodeplugToRadio(link, common, slotIndex, ui, goAhead); });
}

std::string TProgramRadioForm::ChooseFlashFile() {
    if (!flashFolder.isEmpty()) flashSaveDialog->setDirectory(flashFolder);
    // An empty name means the dialog was cancelled or left blank. Otherwise its folder is
    // remembered for the next save.
    if (flashSaveDialog->exec() != QDialog::Accepted) return {};
    const QStringList files = flashSaveDialog->selectedFiles();
    const QString name = files.isEmpty() ? QString() : files.first().trimmed();
    if (name.isEmpty()) return {};
    flashFolder = QFileInfo(name).absolutePath();
    return ToFileName(name);
}

void TProgramRadioForm::ReadFlashChipClicked() {
    SyncSelection();
    // The save dialog opens from inside the job, through the callback.
    RunJob([this] { SaveSpiFlashToFile(link, ui, [this] { return ChooseFlashFile(); }); });
}

void TProgramRadioForm::EraseUserDatabaseClicked() {
    // The user-database jobs are offered only for a slot that holds a codeplug.
    if (!SlotHasCodeplug()) return;
    SyncSelection();
    RunJob([this] { EraseUserDatabase(link, ui); });
}

void TProgramRadioForm::WriteUserDatabaseClicked() {
    // Without a userDatabase source set, a default UserDatabaseSource is passed.
    if (!SlotHasCodeplug()) return;
    SyncSelection();
    RunJob([this] {
        WriteUserDatabase(link, ui, userDatabase ? userDatabase() : UserDatabaseSource());
    });
}

void TProgramRadioForm::WriteFirmwareClicked() {
    if (IsBusy()) return;
    if (!firmwareFolder.isEmpty()) firmwareOpenDialog->setDirectory(firmwareFolder);
    // The firmware file is chosen before the job starts. Its folder is remembered, and the name is
    // captured by value into the job.
    if (firmwareOpenDialog->exec() != QDialog::Accepted) return;
    const QStringList files = firmwareOpenDialog->selectedFiles();
    const QString name = files.isEmpty() ? QString() : files.first().trimmed();
    if (name.isEmpty()) return;
    firmwareFolder = QFileInfo(name).absolutePath();
    SyncSelection();
    RunJob([this, name] { WriteFirmwareFromFile(link, ui, ToFileName(name)); });
}
