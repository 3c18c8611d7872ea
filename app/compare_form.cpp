/*
 * Runs the comparison window. Execute records the compared slot, fills the choice box and calls
 * Compare, which finds the other codeplug (another slot, or the slot's saved file read into a
 * private CCommon), runs CompareCodeplugs with the other codeplug first and passes the result to
 * ShowDifferences. That builds a tree of section, record and field lines, each item carrying the
 * section key and the record's index in the compared slot in its data roles. Activating an item
 * maps the section key through the editor table to a tab and list name and hands them to the
 * showPlace callback.
 */
#include "compare_form.h"
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "codeplug/codeplug.h"
#include "codeplug/text/codeplug_diff.h"
#include "codeplug/radio_model.h"
#include "editor_factory.h"

namespace {
// Item data of the saved-file choice; slot choices carry their slot index, which is zero or more,
// so the two never clash.
constexpr int kFileChoice = -1;
// Item data of a record or field line: the section's key and the record's
// index in the compared slot.
constexpr int kSectionRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
// Larger comparisons open with their records folded.
constexpr int kUnfoldedLines = 2000;

// File names are kept in the local 8-bit encoding; this turns one into text the way Qt decodes
// file names.
QString FromName(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }

// Where each section of the codeplug as text is edited: the tab, and the name
// the tab's list editor gives its places when it is not the section's key.
struct SectionEditor {
    const char* key;
    int tab;
    const char* list;
};
// Searched by exact key in EditorOf; a section missing here still gets a place, but with tab -1
// and its own key as the list name.
const SectionEditor kSectionEditors[] = {
    {"basic information", TAB_BASIC, nullptr},     {"programming stamp", TAB_BASIC, nullptr},
    {"general settings", TAB_GENERAL, nullptr},    {"menu items", TAB_MENUS, nullptr},
    {"buttons", TAB_BUTTONS, nullptr},             {"text messages", TAB_TEXT_MESSAGES, nullptr},
    {"basic privacy keys", TAB_PRIVACY, nullptr},  {"enhanced privacy keys", TAB_PRIVACY, nullptr},
    {"emergency settings", TAB_EMERGENCY, nullptr}, {"emergency systems", TAB_EMERGENCY, nullptr},
    {"contacts", TAB_CONTACTS, nullptr},           {"rx group lists", TAB_RX_GROUPS, "group lists"},
    {"zones", TAB_ZONES, nullptr},                 {"scan lists", TAB_SCAN_LISTS, nullptr},
    {"channels", TAB_CHANNELS, nullptr},           {"dtmf systems", TAB_DTMF, nullptr},
    {"dtmf encode entries", TAB_DTMF, nullptr},    {"dtmf decode entries", TAB_DTMF, nullptr},
    {"gps systems", TAB_GPS, nullptr},             {"vfo channels", TAB_VFO, nullptr},
};

// Linear search over the table; nullptr for an unknown key.
const SectionEditor* EditorOf(const std::string& key) {
    for (const SectionEditor& e : kSectionEditors)
        if (key == e.key) return &e;
    return nullptr;
}
} // namespace

// Qt::Window makes the form a window of its own even with a parent. Nothing is compared until
// Execute sets slotA, which starts at -1.
TCompareForm::TCompareForm(CCommon& common, TextSectionList sections, QWidget* parent)
    : QWidget(parent, Qt::Window), common(common), sections(std::move(sections)) {
    setObjectName(QStringLiteral("TCompareForm"));
    setWindowTitle(QStringLiteral("Compare codeplugs"));
    resize(kDefaultSize);

    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("CompareTitleLabel"));
    withComboBox = new QComboBox(this);
    withComboBox->setObjectName(QStringLiteral("CompareWithComboBox"));
    withComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    directionLabel = new QLabel(this);
    directionLabel->setObjectName(QStringLiteral("DirectionLabel"));
    compareButton = new QPushButton(QStringLiteral("Compare &again"), this);
    compareButton->setObjectName(QStringLiteral("CompareAgainButton"));
    compareButton->setToolTip(QStringLiteral("Compare the codeplugs as they are now"));

    tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("DifferencesTreeWidget"));
    tree->setColumnCount(1);
    tree->setHeaderHidden(true);
    tree->setUniformRowHeights(true);
    // A double-click opens the record in the editor instead of folding or unfolding the item.
    tree->setExpandsOnDoubleClick(false);
    tree->setToolTip(QStringLiteral("Double-click a difference to show its record in the editor"));

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    summaryLabel->setWordWrap(true);
    closeButton = new QPushButton(QStringLiteral("&Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseButton"));

    auto* top = new QHBoxLayout;
    top->addWidget(titleLabel);
    top->addWidget(withComboBox, 1);
    top->addWidget(compareButton);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summaryLabel, 1);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(directionLabel);
    layout->addWidget(tree, 1);
    layout->addLayout(bottom);

    // activated fires only on the user's choice, so FillChoices rebuilding the box does not start
    // a comparison by itself.
    connect(withComboBox, &QComboBox::activated, this, &TCompareForm::Compare);
    // Slots loaded or closed since the window opened count too.
    connect(compareButton, &QPushButton::clicked, this, [this] {
        FillChoices(true);
        Compare();
    });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { ItemActivated(item); });
}

TCompareForm::~TCompareForm() = default;

void TCompareForm::Execute(int slot) {
    slotA = slot;
    const c_codeplug* a = common.Slot(slot);
    // The file name is added to the title only when the slot has been saved; an empty or missing
    // slot shows just its number.
    const QString file = a && !a->fileName.empty() ? QStringLiteral("  (%1)").arg(FromName(a->fileName)) : QString();
    titleLabel->setText(QStringLiteral("Codeplug %1%2 with").arg(slot + 1).arg(file));
    FillChoices(false);
    if (!placed && parentWidget()) {
        // First shown over the middle of the main window, later where the user left it.
        move(parentWidget()->frameGeometry().center() - QPoint(width() / 2, height() / 2));
        placed = true;
    }
    show();
    raise();
    activateWindow();
    Compare();
}

void TCompareForm::FillChoices(bool keepChoice) {
    // On a first fill, or an empty box, previous is an invalid QVariant and the first item is
    // chosen.
    const QVariant previous = keepChoice ? withComboBox->currentData() : QVariant();
    withComboBox->clear();
    // What the slot was when saved comes first: the question a user asks most.
    const c_codeplug* a = common.Slot(slotA);
    if (a && !a->fileName.empty())
        withComboBox->addItem(QStringLiteral("its saved file  (%1)").arg(FromName(a->fileName)), kFileChoice);
    for (int i = 0; i < CCommon::kSlotCount; ++i) {
        const c_codeplug* s = common.Slot(i);
        // The compared slot itself, missing slots and empty slots are never offered.
        if (i == slotA || !s || s->Empty()) continue;
        QString text = QStringLiteral("codeplug %1  %2").arg(i + 1).arg(QString::fromStdString(ModelDisplayName(s->model)));
        if (!s->fileName.empty()) text += QStringLiteral("  (%1)").arg(FromName(s->fileName));
        withComboBox->addItem(text, i);
    }
    // findData gives -1 when the earlier choice is gone, for example its slot was emptied, and the
    // first item is chosen instead; an empty box is disabled.
    const int keep = previous.isValid() ? withComboBox->findData(previous) : -1;
    withComboBox->setCurrentIndex(keep >= 0 ? keep : 0);
    withComboBox->setEnabled(withComboBox->count() > 0);
}

void TCompareForm::Compare() {
    tree->clear();
    directionLabel->clear();
    c_codeplug* a = common.Slot(slotA);
    // The compared slot may have been closed since the window opened; the tree stays empty then.
    if (!a || a->Empty()) {
        summaryLabel->setText(QStringLiteral("There is no codeplug in slot %1 to compare.").arg(slotA + 1));
        return;
    }
    if (withComboBox->count() == 0) {
        summaryLabel->setText(QStringLiteral("Nothing to compare with: load a codeplug into another slot, "
                                             "or save this one and compare it with its file later."));
        return;
    }
    const int choice = withComboBox->currentData().toInt();
    c_codeplug* b = nullptr;
    if (choice == kFileChoice) {
        // Created on first use and reused; the file is read again on each comparison, so its
        // content on disk now is what is compared.
        if (!fileStore) fileStore = std::make_unique<CCommon>(nullptr);
        // A negative result means the file could not be loaded; the tree stays empty and the
        // summary names the file.
        if (fileStore->LoadCodeplugFile(0, a->fileName, false, a->model == MODEL_TP660) < 0) {
            summaryLabel->setText(QStringLiteral("Could not read %1").arg(FromName(a->fileName)));
            return;
        }
        b = fileStore->Slot(0);
    } else {
        b = common.Slot(choice);
        // The chosen slot was emptied since the choices were filled: the choices are rebuilt so
        // the stale entry disappears.
        if (!b || b->Empty()) {
            FillChoices(true);
            summaryLabel->setText(QStringLiteral("Slot %1 holds no codeplug any more.").arg(choice + 1));
            return;
        }
    }
    // The slot is what the other codeplug became: a record the slot lacks
    // reads "removed", one only the slot has "added".
    directionLabel->setText(choice == kFileChoice ? QStringLiteral("saved file → this slot")
                                                  : QStringLiteral("codeplug %1 → this slot").arg(choice + 1));
    // The other codeplug goes first and the slot second, which is what makes the direction label
    // and the "removed"/"added" wording hold.
    ShowDifferences(CompareCodeplugs(sections, *b, *a));
}

void TCompareForm::ShowDifferences(const std::vector<CodeplugDifference>& differences) {
    if (differences.empty()) {
        summaryLabel->setText(QStringLiteral("No differences: the two codeplugs are equal."));
        return;
    }
    // Painting is held off while possibly thousands of items are built, and turned back on once
    // all are in.
    tree->setUpdatesEnabled(false);
    // Sections, then their records, then what differs in each, in the order
    // of the comparison.
    QList<QTreeWidgetItem*> sections;
    QTreeWidgetItem* section = nullptr;
    QTreeWidgetItem* record = nullptr;
    int sectionLines = 0;
    // Appends the section's number of difference lines, not records: a section with three
    // differing fields in one record reads "channels  (3)".
    auto closeSection = [&] {
        if (section) section->setText(0, section->text(0) + QStringLiteral("  (%1)").arg(sectionLines));
    };
    for (const CodeplugDifference& d : differences) {
        const QString key = QString::fromStdString(d.section);
        // A new top-level item starts whenever the key changes from the previous difference, so
        // the grouping relies on differences of one section coming together.
        if (!section || section->data(0, kSectionRole).toString() != key) {
            closeSection();
            section = new QTreeWidgetItem(QStringList(key));
            section->setData(0, kSectionRole, key);
            // A section item carries index -1, so activating it shows the section without
            // selecting a row.
            section->setData(0, kIndexRole, -1);
            sections.append(section);
            record = nullptr;
            sectionLines = 0;
        }
        ++sectionLines;
        const QString label = QString::fromStdString(d.record);
        // The records are numbered as the other codeplug has them; a
        // double-click shows the record where the slot has it.
        const int slotIndex = d.indexB;
        // Consecutive differences with the same label and slot index share one record item; a
        // change of either starts a new one.
        if (!record || record->text(0) != label || record->data(0, kIndexRole).toInt() != slotIndex) {
            record = new QTreeWidgetItem(section, QStringList(label));
            record->setData(0, kSectionRole, key);
            record->setData(0, kIndexRole, slotIndex);
        }
        auto* line = new QTreeWidgetItem(record, QStringList(QString::fromStdString(d.what)));
        line->setData(0, kSectionRole, key);
        line->setData(0, kIndexRole, slotIndex);
        // The tooltip gives the full one-line form of the difference, which the short field text
        // leaves out.
        line->setToolTip(0, QString::fromStdString(d.Line()));
    }
    closeSection();
    // The whole tree is inserted in one call after it is built.
    tree->addTopLevelItems(sections);
    // With 2000 differences or fewer everything is unfolded; with 2001 only the sections open and
    // their records stay folded.
    if (int(differences.size()) <= kUnfoldedLines) tree->expandAll();
    else for (QTreeWidgetItem* s : sections) s->setExpanded(true);
    tree->setUpdatesEnabled(true);
    summaryLabel->setText(differences.size() == 1 ? QStringLiteral("1 difference")
                                                  : QStringLiteral("%1 differences").arg(differences.size()));
}

void TCompareForm::ItemActivated(QTreeWidgetItem* item) {
    // Without a showPlace callback activation does nothing.
    if (!item || !showPlace) return;
    const int index = item->data(0, kIndexRole).toInt();
    t_edit_place place;
    place.list = item->data(0, kSectionRole).toString().toStdString();
    const SectionEditor* editor = EditorOf(place.list);
    // For example "rx group lists" is looked up by its editor as "group lists".
    if (editor && editor->list) place.list = editor->list;
    // Only record and field items name a row; a section item passes no rows.
    if (index >= 0) place.rows = {index};
    // The callback's result, whether an editor took the place, is not used here.
    showPlace(slotA, place, editor ? editor->tab : -1);
}
