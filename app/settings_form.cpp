/*
 * A tool dialog with two scrolling tabs: a General page for the theme, warning beep and decimal
 * sign, and a Lists page with one address box per list-server key. The controls write straight
 * into the user-interface object, the common state and the program's list servers, and each
 * change, as well as each close, emits SettingsChanged. UpdateControls copies those values back
 * into the controls with their signals blocked; it runs when the window is built, when
 * ShowSettingsWindow is called and on every show.
 */
#include "settings_form.h"
#include <algorithm>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "gui_user_interface.h"
#include "online/list_locations.h"
#include "theme_manager.h"
#include "window_placement.h"

namespace {
// Captions for the check boxes; a box's text always follows its checked state.
QString BeepStateText(bool on) { return on ? QStringLiteral("On") : QStringLiteral("Off"); }
QString PointStateText(bool comma) { return comma ? QStringLiteral("Comma") : QStringLiteral("Full stop"); }
}

TSettingsForm::TSettingsForm(CCommon& common, TGuiUserInterface& ui, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), common(common), ui(ui) {
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("Settings"));
    setFixedWidth(476);
    setMinimumHeight(200);
    setMaximumHeight(1000);

    GUIStyleListBox = new QListWidget(this);
    GUIStyleListBox->setObjectName(QStringLiteral("GUIStyleListBox"));
    GUIStyleListBox->addItems(ThemeManager::ThemeNames());
    WarningBeepToggleSwitch = new QCheckBox(this);
    WarningBeepToggleSwitch->setObjectName(QStringLiteral("WarningBeepToggleSwitch"));
    DPToggleSwitch = new QCheckBox(this);
    DPToggleSwitch->setObjectName(QStringLiteral("DPToggleSwitch"));
    CloseBitBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBitBtn->setObjectName(QStringLiteral("CloseBitBtn"));
    CloseBitBtn->setToolTip(QStringLiteral("Close this window"));
    CloseBitBtn->setToolTipDuration(20000);
    CloseBitBtn->setAutoDefault(false);

    // Two pages, each scrolling rather than squeezing its boxes when the
    // window is made low: every caption and box keeps its full size.
    auto scrolling = [this](QWidget* page, const char* name) {
        auto* area = new QScrollArea(this);
        area->setObjectName(QString::fromLatin1(name));
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidget(page);
        return area;
    };
    auto* generalPage = new QWidget(this);
    generalPage->setObjectName(QStringLiteral("GeneralPage"));
    auto* form = new QFormLayout(generalPage);
    // Five themes in view at the least.
    GUIStyleListBox->setMinimumHeight(std::max(GUIStyleListBox->sizeHintForRow(0), fontMetrics().height()) * 5 +
                                      2 * GUIStyleListBox->frameWidth());
    form->addRow(QStringLiteral("GUI style "), GUIStyleListBox);
    form->addRow(QStringLiteral("Warning beep "), WarningBeepToggleSwitch);
    form->addRow(QStringLiteral("Preferred decimal point "), DPToggleSwitch);

    // "Lists": the servers behind the download buttons, each caption above
    // its address (beside the long addresses the captions had no room).
    auto* listsPage = new QWidget(this);
    listsPage->setObjectName(QStringLiteral("ListsPage"));
    auto* lists = new QFormLayout(listsPage);
    // WrapAllRows puts each caption on its own line above its field.
    lists->setRowWrapPolicy(QFormLayout::WrapAllRows);
    lists->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (const ListServers::Key& k : ListServers::Keys()) {
        auto* edit = new QLineEdit(listsPage);
        edit->setObjectName(QString::fromLatin1(k.key) + QStringLiteral("Edit"));
        lists->addRow(QString::fromLatin1(k.caption) + QLatin1Char(' '), edit);
        // url is a pointer to a string member of the list servers, so one lambda body serves every
        // key.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, url = k.url] {
            const std::string text = edit->text().trimmed().toStdString();
            // A blank box leaves the stored address unchanged, and an unchanged address emits
            // nothing.
            if (text.empty() || ProgramListServers().*url == text) return;
            ProgramListServers().*url = text;
            emit SettingsChanged();
        });
        // Kept in the order of ListServers::Keys(); UpdateControls pairs the boxes with the keys
        // by index.
        listUrlEdits.push_back(edit);
    }

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("SettingsPages"));
    pages->addTab(scrolling(generalPage, "GeneralScrollArea"), QStringLiteral("General"));
    pages->addTab(scrolling(listsPage, "ListsScrollArea"), QStringLiteral("Lists"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    // At first as high as the higher page needs, within the window's limits.
    resize(476, std::clamp(sizeHint().height(), minimumHeight(), maximumHeight()));

    connect(GUIStyleListBox, &QListWidget::itemClicked, this, &TSettingsForm::ThemeChosen);
    GUIStyleListBox->installEventFilter(this);   // Enter or Space picks the current theme
    connect(WarningBeepToggleSwitch, &QCheckBox::toggled, this, &TSettingsForm::WarningBeepToggled);
    connect(DPToggleSwitch, &QCheckBox::toggled, this, &TSettingsForm::DecimalPointToggled);
    connect(CloseBitBtn, &QPushButton::clicked, this, &TSettingsForm::CloseClicked);
    // Fills the controls before the first show, without running any handler.
    UpdateControls();
}

void TSettingsForm::ShowSettingsWindow(bool show) {
    UpdateControls();
    if (show) {
        this->show();
        raise();
        activateWindow();
    }
}

void TSettingsForm::UpdateControls() {
    // Blocked so that setting a control here neither beeps, changes a preference nor emits
    // SettingsChanged.
    const QSignalBlocker b1(GUIStyleListBox), b2(WarningBeepToggleSwitch), b3(DPToggleSwitch);
    // MatchFixedString compares without regard to case; with no match, the selection stays as it
    // was.
    const auto found = GUIStyleListBox->findItems(ThemeManager::ActiveThemeName(), Qt::MatchFixedString);
    if (!found.isEmpty()) GUIStyleListBox->setCurrentItem(found.first());
    WarningBeepToggleSwitch->setChecked(ui.warningBeepOn);
    WarningBeepToggleSwitch->setText(BeepStateText(ui.warningBeepOn));
    // Any sign other than a full stop is shown as Comma.
    const bool comma = common.decimalSign != '.';
    DPToggleSwitch->setChecked(comma);
    DPToggleSwitch->setText(PointStateText(comma));
    for (size_t i = 0; i < listUrlEdits.size(); ++i)
        listUrlEdits[i]->setText(QString::fromStdString(ProgramListServers().*ListServers::Keys()[i].url));
}

void TSettingsForm::showEvent(QShowEvent* event) {
    // Refreshed on each show so the window reflects the preferences as they are when it appears.
    UpdateControls();
    QDialog::showEvent(event);
}

void TSettingsForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    QTimer::singleShot(0, this, [this] { KeepWidgetOnScreen(this); });
}

bool TSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GUIStyleListBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is consumed, so the list does no further handling of it; other events go to the
        // dialog's own filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            ThemeChosen(GUIStyleListBox->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSettingsForm::ThemeChosen(QListWidgetItem* item) {
    // Null when the list has no current item, as after a key press on an empty list.
    if (!item) return;
    // A theme that fails is reported, yet SettingsChanged is still emitted.
    if (!ThemeManager::ApplyTheme(item->text()))
        QMessageBox::critical(this, ui.ApplicationTitle(),
                              QStringLiteral("The GUI style \"%1\" cannot be applied.").arg(item->text()));
    emit SettingsChanged();
}

void TSettingsForm::WarningBeepToggled(bool on) {
    ui.warningBeepOn = on;
    WarningBeepToggleSwitch->setText(BeepStateText(on));
    // A 440 Hz, 100 ms sample beep, played only when the beep is switched on.
    if (on) ui.Beep(440, 100);
    emit SettingsChanged();
}

void TSettingsForm::DecimalPointToggled(bool comma) {
    // Checked means comma; unchecked stores a full stop.
    common.decimalSign = comma ? ',' : '.';
    DPToggleSwitch->setText(PointStateText(comma));
    emit SettingsChanged();
}

void TSettingsForm::CloseClicked() {
    // Hidden, not destroyed: the same window is reused by the next ShowSettingsWindow call.
    hide();
    emit SettingsChanged();
}
