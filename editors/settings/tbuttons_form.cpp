/*
 * Edits the button settings: side-button functions and the long-press duration through a field
 * binder, and the one-touch and quick contact tables through a drop-down list opened over a
 * double-clicked cell. Four side-button panels are built up front, and ShowPage shows only the one
 * ButtonPanelOfModel picks for the current model. The tables are text models refreshed from the
 * codeplug after every change. A cell edit goes from OpenCell to CommitCell on a choice, or to
 * CloseCell on cancel, scroll or reload; one cell list at most exists, and its table, row and
 * column are kept beside it.
 */
#include "tbuttons_form.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "editors/common/ui_cell_combo_box.h"
#include "editors/common/combo_items.h"
#include "editors/common/field_binder.h"
#include "editors/common/ui_text_table_model.h"
#include "codeplug/settings/button_settings.h"

namespace {
const char* kListHint = "The required time for your side button long presses";

// "What a long press of the Upper Side Button does", "... of the P1 button does".
QString PressHint(const ButtonDesc& button, bool longPress) {
    // A label "P1" gives "What a short press of the P1 button does"; a label already containing
    // "Button" is used as it is.
    QString name = QString::fromStdString(button.label).trimmed();
    if (!name.contains("Button")) name += " button";
    return QString("What a %1 press of the %2 does").arg(longPress ? "long" : "short", name);
}

QTableView* Table(const char* name, QAbstractItemModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    // Cells never edit through the view; every change goes through the double-click list.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}
} // namespace

TButtonsForm::~TButtonsForm() { DestroyContents(); }

TButtonsForm::TButtonsForm(CCommon& c, QWidget* parent) : TEditorPage(c, parent, "buttons") {
    setObjectName("TButtonsForm");
    // The binder resolves the button settings only while usable, so bound lists show nothing
    // without a codeplug.
    binder = new TFieldBinder(common, [this] { return Usable() ? common.Current().views.buttonSettings : nullptr; }, this);

    auto* left = new QVBoxLayout;
    for (int panel = 1; panel <= 4; ++panel) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString("RadioType%1Panel").arg(panel));
        auto* form = new QFormLayout(box);
        // Panels 1 to 4 take their field tables from MODEL_MD380, MODEL_UV380, MODEL_MD9600 and
        // MODEL_MD2017 in that order.
        const FieldTable& table = ButtonSettingsTable(panel == 1 ? MODEL_MD380 : panel == 2 ? MODEL_UV380
                                                      : panel == 3 ? MODEL_MD9600 : MODEL_MD2017);
        for (const ButtonDesc& b : PanelButtons(panel)) {
            auto* row = new QHBoxLayout;
            for (const bool longPress : {false, true}) {
                auto* list = new QComboBox(box);
                list->setObjectName(QString::fromStdString(longPress ? b.longName : b.shortName));
                list->setToolTip(PressHint(b, longPress));
                // Each button has separate short- and long-press fields, found by name in that
                // panel's table.
                const FieldDesc& f = *table.Find(ButtonFieldName(b, longPress));
                binder->Bind(list, f, "choose " + f.name);
                row->addWidget(list);
            }
            form->addRow(QString::fromStdString(b.label), row);
        }
        // Every panel starts hidden; ShowPage reveals the one for the current model.
        box->hide();
        panels[panel - 1] = box;
        left->addWidget(box);
    }
    auto* longPress = new QComboBox(this);
    longPress->setObjectName("LongPressDurationComboBox");
    longPress->setToolTip(kListHint);
    // The long-press duration is bound once, from the MODEL_MD380 table, whatever the model.
    binder->Bind(longPress, *ButtonSettingsTable(MODEL_MD380).Find("long press duration"), "choose long press duration");
    auto* lp = new QFormLayout;
    lp->addRow("Long Press Duration ", longPress);
    left->addLayout(lp);
    left->addStretch(1);

    // Both tables have zero rows while the page is not usable.
    const auto usableRows = [this](int n) { return [this, n] { return Usable() ? n : 0; }; };
    oneTouchModel = new TTextTableModel({"No.", "Mode", "Contact", "Call Type", "Message / DTMF Encode"},
                                        usableRows(buttons::kOneTouchCount),
                                        [this](int row) { return OneTouchRowTexts(common.Current(), row); }, this);
    quickModel = new TTextTableModel({"Num Key", "Contact"}, usableRows(buttons::kQuickContactCount),
                                     [this](int row) { return QuickContactRowTexts(common.Current(), row); }, this);
    oneTouch = Table("OneTouchAccessListView", oneTouchModel, this);
    quickContacts = Table("NumberKeyQuickContactAccessListView", quickModel, this);
    for (QTableView* view : {oneTouch, quickContacts}) {
        connect(view, &QTableView::doubleClicked, this, [this, view](const QModelIndex& index) { OpenCell(view, index); });
        // A choice is written the moment it is made: an open cell holds nothing to commit.
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { CloseCell(); });
        // Scrolling either way closes the list, which was placed over the cell's rectangle when it
        // opened and would no longer sit on it.
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { CloseCell(); });
    }

    // The six one-touch rows are always shown whole; the quick contacts take
    // the rest of the height.
    oneTouch->setMinimumHeight(oneTouch->horizontalHeader()->sizeHint().height() +
                               buttons::kOneTouchCount * oneTouch->verticalHeader()->defaultSectionSize() +
                               2 * oneTouch->frameWidth());
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Side Button One Touch Call ", this));
    right->addWidget(oneTouch);
    right->addWidget(new QLabel("Key Pad Number Key Quick Access ", this));
    right->addWidget(quickContacts, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);
    // This runs last, once every panel and model exists, because reloading hides the panels and
    // refreshes both tables.
    ReloadFromSlot();
}

bool TButtonsForm::Usable() const {
    const c_codeplug& s = common.Current();
    return !s.Empty() && s.model != MODEL_NONE && s.views.buttonSettings;
}

void TButtonsForm::ReloadFromSlot() {
    // An open list refers to a row of the previous codeplug, so a reload drops it.
    CloseCell();
    for (QWidget* p : panels) p->hide();
    ShowPage();
}

void TButtonsForm::ShowPage() {
    CloseCell();
    const bool usable = Usable();
    setEnabled(usable);
    // Panel 0 when unusable, so every panel is hidden.
    const int panel = usable ? ButtonPanelOfModel(common.Current().model) : 0;
    for (int p = 1; p <= 4; ++p) panels[p - 1]->setVisible(p == panel);
    binder->Show();
    Redraw();
}

void TButtonsForm::Redraw() {
    oneTouchModel->Refresh();
    quickModel->Refresh();
}

void TButtonsForm::OpenCell(QTableView* table, const QModelIndex& index) {
    // Any earlier list closes first, so at most one list is open.
    CloseCell();
    if (!Usable() || !index.isValid()) return;
    c_codeplug& s = common.Current();
    const bool isOneTouch = table == oneTouch;
    // In the quick contact table only column 1, the contact, opens a list; the number key column
    // never does.
    if (!isOneTouch && index.column() != 1) return;
    const CellChoices choices = isOneTouch ? OneTouchCellChoices(s, index.row(), index.column())
                                           : QuickContactCellChoices(s, index.row());
    // With no choices nothing opens; only the one-touch item column acts here, and an edit is
    // recorded only if ApplyOneTouchChoice reports a change.
    if (!choices.offered) {
        // The message of a digital call has no list; its item number goes back to 1.
        if (isOneTouch && index.column() == buttons::ColItem &&
            ApplyOneTouchChoice(s, index.row(), buttons::ColItem, 1)) {
            NoteEdit(s, "edit one-touch access", PagePlace(this));
            Redraw();
        }
        return;
    }
    // The list is a child of the table's viewport, placed on the cell's visual rectangle so it
    // covers that cell.
    cell = new TCellComboBox(table->viewport());
    for (const auto& item : choices.items) AddItem(cell, QString::fromStdString(item.text), item.value);
    cell->setCurrentIndex(choices.current);
    WidenDropDown(cell);
    cell->setGeometry(table->visualRect(index));
    // The target is kept so CommitCell still knows what to write after a choice.
    cellTable = table;
    cellRow = index.row();
    cellColumn = index.column();
    connect(cell, &QComboBox::activated, this, [this](int chosen) { CommitCell(chosen); });
    connect(cell, &TCellComboBox::Cancelled, this, [this] { CloseCell(); });
    cell->show();
    cell->setFocus();
    cell->showPopup();
}

void TButtonsForm::CommitCell(int index) {
    if (!cell || !cellTable) return;
    // The value and the target are copied out first, because CloseCell clears cell, cellTable,
    // cellRow and cellColumn.
    const int64_t value = index >= 0 ? cell->itemData(index).toLongLong() : -1;
    const bool isOneTouch = cellTable == oneTouch;
    const int row = cellRow, column = cellColumn;
    CloseCell();
    // An index of -1 means nothing was chosen; the list closes and nothing is written.
    if (index < 0 || !Usable()) return;
    c_codeplug& s = common.Current();
    const bool changed = isOneTouch ? ApplyOneTouchChoice(s, row, column, value) : ApplyQuickContactChoice(s, row, value);
    if (changed) NoteEdit(s, isOneTouch ? "edit one-touch access" : "edit quick contact", PagePlace(this));
    Redraw();
}

void TButtonsForm::CloseCell() {
    cellTable = nullptr;
    cellRow = cellColumn = -1;
    if (cell) {
        TCellComboBox* c = cell;
        cell = nullptr;
        // Signals are blocked before hiding so the dying list cannot re-enter CommitCell or
        // CloseCell, and deleteLater defers deletion as this can run from the list's own signal.
        c->blockSignals(true);
        c->hide();
        c->deleteLater();
    }
}
