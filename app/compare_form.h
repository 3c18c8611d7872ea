#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <QWidget>
#include "codeplug/text/text_sections.h"

class CCommon;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
struct CodeplugDifference;
struct t_edit_place;

// Compares the codeplug of one slot with another slot's or with its own last
// saved file, and lists the differences grouped by section and record, the
// way `quillmere-cli diff` prints them. Double-clicking a difference asks the
// main window to show that record in its editor.
class TCompareForm : public QWidget {
    Q_OBJECT
public:
    // sections: what the comparison walks.
    TCompareForm(CCommon& common, TextSectionList sections, QWidget* parent = nullptr);
    ~TCompareForm() override;
    static constexpr QSize kDefaultSize{720, 520};

    // Opens the window for `slot` (the main window's current slot) and
    // compares it with its saved file, else with the first other slot holding
    // a codeplug. The differences read from the other codeplug to the slot.
    void Execute(int slot);
    // Compares again with what is chosen now (after edits, another choice).
    void Compare();

    // The main window shows a place of a slot's image, or else the tab given
    // (-1: none); true when an editor owned the place.
    std::function<bool(int slot, const t_edit_place& place, int tab)> showPlace;

    int ComparedSlot() const { return slotA; }
    QTreeWidget* DifferenceTree() const { return tree; }

private:
    // The choices: the slot's own file when it has one (item data: -1), then
    // the other slots holding a codeplug (item data: slot index). The first
    // is chosen unless `keepChoice` and the choice made before still exists.
    void FillChoices(bool keepChoice);
    void ShowDifferences(const std::vector<CodeplugDifference>& differences);
    void ItemActivated(QTreeWidgetItem* item);

    CCommon& common;
    const TextSectionList sections;
    int slotA = -1;
    bool placed = false;
    // The saved file is read into a store of its own, never into a slot.
    std::unique_ptr<CCommon> fileStore;
    QLabel* titleLabel = nullptr;
    QComboBox* withComboBox = nullptr;
    QLabel* directionLabel = nullptr;
    QPushButton* compareButton = nullptr;
    QTreeWidget* tree = nullptr;
    QLabel* summaryLabel = nullptr;
    QPushButton* closeButton = nullptr;
};
