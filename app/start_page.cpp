/*
 * Builds the empty-slot page, a centred grid holding a title, a New button beside a model combo,
 * Open and Read buttons and a recent-file list, and turns their clicks into the page's signals,
 * which carry a model number or a file path. Two free helpers fill a drop-down menu from the same
 * recent files and style a slot button from the slot's contents. A recent file counts as missing
 * when it is not an existing regular file; the page greys it but keeps it clickable, while the
 * menu disables it.
 */
#include "start_page.h"
#include <functional>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/radio_model.h"

namespace {
// The slot keeps its name as a byte string; decodeName applies the local file-name encoding.
QString SlotFileName(const c_codeplug& slot) { return QFile::decodeName(QByteArray::fromStdString(slot.fileName)); }
} // namespace

QString MissingFileHint(const QString& file) { return QStringLiteral("Not found: %1").arg(file); }

TStartPage::TStartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StartPage"));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    auto* title = new QLabel(QStringLiteral("This slot is empty."), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    grid->addWidget(title, 0, 0, 1, 2);

    modelComboBox = new QComboBox(this);
    modelComboBox->setObjectName(QStringLiteral("StartModelComboBox"));
    for (int model = MODEL_MD380; model <= MODEL_DM1701; ++model)
        modelComboBox->addItem(QString::fromStdString(ModelDisplayName(model)), model);
    auto* newButton = new QPushButton(QStringLiteral("New codeplug"), this);
    newButton->setObjectName(QStringLiteral("StartNewButton"));
    newButton->setToolTip(QStringLiteral("A blank codeplug for the radio chosen beside"));
    connect(newButton, &QPushButton::clicked, this,
            [this] { emit NewRequested(modelComboBox->currentData().toInt()); });
    grid->addWidget(newButton, 1, 0);
    grid->addWidget(modelComboBox, 1, 1);

    auto* openButton = new QPushButton(QStringLiteral("Open a file..."), this);
    openButton->setObjectName(QStringLiteral("StartOpenButton"));
    openButton->setToolTip(QStringLiteral("Open a codeplug file (.rdt) into this slot"));
    connect(openButton, &QPushButton::clicked, this, &TStartPage::OpenRequested);
    grid->addWidget(openButton, 2, 0);

    auto* readButton = new QPushButton(QStringLiteral("Read from a radio..."), this);
    readButton->setObjectName(QStringLiteral("StartReadButton"));
    readButton->setToolTip(QStringLiteral("Open the programming window to read an MD-380/390 into this slot"));
    connect(readButton, &QPushButton::clicked, this, &TStartPage::ReadRequested);
    grid->addWidget(readButton, 3, 0);

    grid->addWidget(new QLabel(QStringLiteral("Recent files:"), this), 4, 0, 1, 2);
    recentList = new QListWidget(this);
    recentList->setObjectName(QStringLiteral("RecentFilesListView"));
    recentList->setMinimumWidth(480);
    // At most twelve text lines high; a longer list scrolls.
    recentList->setMaximumHeight(recentList->fontMetrics().height() * 12);
    connect(recentList, &QListWidget::itemClicked, this, &TStartPage::RecentClicked);
    connect(recentList, &QListWidget::itemActivated, this, &TStartPage::RecentClicked);
    grid->addWidget(recentList, 5, 0, 1, 2);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);
}

void TStartPage::SetRecentFiles(const QStringList& files) {
    recentList->clear();
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (const QString& file : files) {
        auto* item = new QListWidgetItem(file, recentList);
        // isFile is false for a directory as well as for a missing path.
        if (QFileInfo(file).isFile()) {
            item->setToolTip(file);
        } else {
            // Still clickable: the main window says why it cannot open it.
            item->setForeground(grey);
            item->setToolTip(MissingFileHint(file));
        }
    }
    if (files.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(none yet)"), recentList);
        // NoItemFlags makes the placeholder unselectable, and RecentClicked ignores it because it
        // lacks ItemIsEnabled.
        none->setFlags(Qt::NoItemFlags);
    }
}

void TStartPage::RecentClicked(QListWidgetItem* item) {
    if (item && (item->flags() & Qt::ItemIsEnabled)) emit RecentRequested(item->text());
}

void FillRecentFilesMenu(QMenu* menu, const QStringList& files, const std::function<void(const QString&)>& open) {
    menu->clear();
    // A menu shows no tool tips by default, so without this the missing-file hint would never
    // appear.
    menu->setToolTipsVisible(true);
    for (const QString& file : files) {
        // The file is captured by value, so each action opens its own path even after the given
        // list is gone.
        QAction* action = menu->addAction(file, menu, [open, file] { open(file); });
        if (!QFileInfo(file).isFile()) {
            action->setEnabled(false);
            action->setToolTip(MissingFileHint(file));
        }
    }
    if (files.isEmpty()) menu->addAction(QStringLiteral("(no recent files)"))->setEnabled(false);
}

void ShowSlotState(QToolButton* button, const c_codeplug& slot) {
    QFont font = button->font();
    // Bold and underlined only when the slot holds a codeplug.
    font.setBold(!slot.Empty());
    font.setUnderline(!slot.Empty());
    button->setFont(font);
    QString hint = SlotFileName(slot);
    // Example: a new codeplug with an empty file name gets its model's display name plus ", not
    // saved yet", while an empty slot gets no hint.
    if (hint.isEmpty() && !slot.Empty())
        hint = QStringLiteral("%1, not saved yet").arg(QString::fromStdString(ModelDisplayName(slot.model)));
    button->setToolTip(hint);
}
