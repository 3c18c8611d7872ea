#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <QWidget>

class CCommon;
class QLabel;
class QMimeData;
class QPushButton;
class QTableView;
class TChannelNumberModel;

// A member list of channels (a zone bank, a scan list) beside the list of
// used channels that are not members, with the buttons to add, remove and
// reorder members. It reads and writes the member slots through `Source`
// on every change; it keeps nothing of the image.
class TMemberPicker : public QWidget {
    Q_OBJECT
public:
    struct Source {
        // Exactly one record is selected: the lists show its members.
        std::function<bool()> active;
        // Slots of the member list (valid or not); their count is the capacity.
        std::function<std::vector<uint16_t>()> read;
        std::function<void(const std::vector<uint16_t>&)> write;
        // Capacity to name in the title while nothing is shown.
        std::function<int()> capacity;
        // Lists of other records than channels (contacts):
        // the highest record number (default: the channel list's capacity),
        std::function<int()> numberCapacity;
        // the records that may join, in order, given which are members
        // (default: every used channel that is not a member),
        std::function<std::vector<int>(const std::vector<bool>& isMember)> candidates;
        // how the members at `positions` leave (default: RemoveMembersAt).
        std::function<void(std::vector<uint16_t>& memberSlots, const std::vector<int>& positions)> removeAt;
        // Records a change of the members as an undo step named `what`, with
        // the owner's place; null: a step without a place.
        std::function<void(const std::string& what)> note;
    };
    struct Options {
        QString suffix;                 // of the object names: "1", "2" or ""
        QString availableCaption;       // "Available Channels "
        QString unknownModePrefix;      // "???" or "Unknown "
        std::string memberSingular, memberPlural;   // names of the undo steps
        bool dragAndDrop = false;       // rows can be dragged between the two lists
        QString membersWord = "Channel";   // "<word> Members  used N of M "
        // The rows of both lists (default: channels).
        std::function<TChannelNumberModel*(QObject* parent)> makeModel;
    };
    TMemberPicker(CCommon& common, Options options, Source source, QWidget* parent = nullptr);

    // Reads the members afresh and rebuilds both lists.
    void Refresh();
    // The commands of the buttons, the double clicks and the keys.
    void AddSelected();
    void RemoveSelected();
    void MoveSelected(int places);

    QTableView* AvailableList() const { return available; }
    QTableView* MemberList() const { return members; }
    std::vector<int> SelectedAvailableRows() const;
    std::vector<int> SelectedMemberRows() const;

Q_SIGNALS:
    // The member slots in the image were changed.
    void MembersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int NumberCapacity() const;
    void UpdateTitle();
    void UpdateButtons();
    void Note(const std::string& verb, int count);
    void SelectMemberRows(const std::vector<int>& rows);
    void EnableDragAndDrop();
    QByteArray DragTag() const;
    // Whether a drag or drop event over `target` carries rows of the other list.
    bool FromOtherList(QObject* target, const QMimeData* data) const;

    CCommon& common;
    Options options;
    Source source;
    TChannelNumberModel *availableModel = nullptr, *memberModel = nullptr;
    QTableView *available = nullptr, *members = nullptr;
    QLabel *availableTitle = nullptr, *membersTitle = nullptr;
    QPushButton *addBtn = nullptr, *removeBtn = nullptr, *upBtn = nullptr, *downBtn = nullptr;
    int slotCount = 0;
};
