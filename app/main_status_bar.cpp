/*
 * Shows the current slot's number, its model and memory size, its file and whether it is modified,
 * in four labels of the main window's status bar. A timer re-reads all of this from the shared
 * CCommon every 250 ms, so the bar follows a change of slot, file or model without being told.
 * Update sets only the labels whose text changed.
 */
#include "main_status_bar.h"
#include <QFile>
#include <QLabel>
#include <QTimer>
#include "codeplug/codeplug.h"

namespace {
constexpr int kWatchIntervalMs = 250;

QLabel* AddLabel(QStatusBar* bar, const char* name, int stretch) {
    auto* label = new QLabel(bar);
    label->setObjectName(QString::fromLatin1(name));
    bar->addWidget(label, stretch);
    return label;
}
} // namespace

TMainStatusBar::TMainStatusBar(CCommon& c, QWidget* parent) : QStatusBar(parent), common(c) {
    setObjectName(QStringLiteral("StatusBar"));
    setSizeGripEnabled(true);
    slotLabel = AddLabel(this, "SlotStatusLabel", 0);
    modelLabel = AddLabel(this, "ModelStatusLabel", 0);
    fileLabel = AddLabel(this, "FileStatusLabel", 1);
    fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    modifiedLabel = AddLabel(this, "ModifiedStatusLabel", 0);
    // Parented to the bar, the timer is deleted with it; the first Update runs at once rather than
    // after one interval.
    watch = new QTimer(this);
    watch->setInterval(kWatchIntervalMs);
    connect(watch, &QTimer::timeout, this, &TMainStatusBar::Update);
    watch->start();
    Update();
}

QString TMainStatusBar::ModelText(int32_t model) {
    const char* name = nullptr;
    switch (model) {
    case MODEL_MD380: name = "MD-380"; break;
    case MODEL_MD390: name = "MD-390"; break;
    case MODEL_UV380: name = "MD-UV380"; break;
    case MODEL_UV390: name = "MD-UV390"; break;
    case MODEL_MD9600: name = "MD-9600"; break;
    case MODEL_MD2017: name = "MD-2017"; break;
    case MODEL_DM1701: name = "DM-1701"; break;
    case MODEL_TP660: name = "TP660"; break;
    default: return {};
    }
    // An unlisted model returns an empty text above. For a listed one, for example MODEL_MD380
    // with Is832KModel false, the text is "MD-380, 256 KiB".
    return QStringLiteral("%1, %2 KiB").arg(QLatin1String(name)).arg(Is832KModel(model) ? 832 : 256);
}

void TMainStatusBar::Update() {
    const int slot = common.currentSlot;
    const c_codeplug& current = common.Current();
    const QString name = QFile::decodeName(QByteArray::fromStdString(current.fileName));
    QString file;
    // A loaded image without a file name reads "not saved yet". An empty slot that still names a
    // file shows it with "(not loaded)". An empty slot with no name leaves the label blank.
    if (!current.Empty()) file = name.isEmpty() ? QStringLiteral("not saved yet") : name;
    else if (!name.isEmpty()) file = name + QStringLiteral(" (not loaded)");
    const QString model = current.Empty() ? QStringLiteral("no codeplug") : ModelText(current.model);
    const QString modified = common.IsModified(slot) ? QStringLiteral("modified") : QString();

    // Set only what changed: the bar is checked several times a second.
    auto set = [](QLabel* label, const QString& text) {
        if (label->text() != text) label->setText(text);
    };
    set(slotLabel, QStringLiteral("Slot %1").arg(slot + 1));
    set(modelLabel, model);
    set(fileLabel, file);
    // The tooltip shows the whole text when the stretched label is too narrow for it.
    fileLabel->setToolTip(file);
    set(modifiedLabel, modified);
}
