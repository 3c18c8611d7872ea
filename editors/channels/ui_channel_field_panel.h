#pragma once
#include <functional>
#include <map>
#include <vector>
#include <QLineEdit>
#include <QWidget>
#include "editors/channels/channel_fields.h"

class CCommon;
class QComboBox;
class QLabel;
class QSlider;
class TToggleSwitch;

// A frequency entry: digits, control keys and one decimal sign get through;
// Enter is reported instead of being handled.
class TFrequencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFrequencyEdit(const QString& objectName, QWidget* parent = nullptr);
Q_SIGNALS:
    void EnterPressed();
protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The field controls of a channel record. The channels editor shows and edits
// all selected channels through it at once; the VFO editor the shown VFO.
class TChannelFieldPanel : public QWidget {
    Q_OBJECT
public:
    enum class Variant { Channels, Vfo };
    using RecordSource = std::function<std::vector<uint8_t*>()>;

    TChannelFieldPanel(CCommon& common, Variant variant, RecordSource records, QWidget* parent = nullptr);
    ~TChannelFieldPanel() override;

    // Re-reads the records: per-model layout, reference selectors, every control.
    void Refresh();
    // Every control from the records, without rebuilding the item lists.
    void ShowSelection() { ShowValues(); }
    // Only the two frequency edits and the offset label (decimal sign changed).
    void RedrawFrequencies();

Q_SIGNALS:
    // A control wrote into the records.
    void Edited();
    // A field's change is complete (a choice made, a slider let go, a
    // frequency entered or left): one undo step, named by the field's caption.
    void Committed(const QString& fieldCaption);

private:
    struct Track { QSlider* slider; QLabel* label; };

    TToggleSwitch* AddToggle(const QString& name, const QString& caption, ChannelField field,
                             const QString& off = {}, const QString& on = {}, int64_t offValue = 0, int64_t onValue = 1);
    QComboBox* AddCombo(const QString& name, const QString& caption, ChannelField field);
    Track AddTrack(const QString& name, const QString& labelName, const QString& caption, ChannelField field);
    void AddRow(const QString& caption, QWidget* control, QWidget* extra = nullptr);
    void AddFieldRow(ChannelField field, const QString& caption, QWidget* control, QWidget* extra = nullptr);

    void SetupFixedItems();
    void ApplyModelLayout();
    void RebuildReferenceItems();
    void RebuildAdmitItems(const MergedField& mode);
    void ShowValues();
    void ShowTrack(ChannelField field, const MergedField& m);
    void TrackMoved(ChannelField field, int position);
    void Write(ChannelField field, int64_t value);
    void FrequencyTyped(ChannelField field, const QString& text);
    void FrequencyEnter(ChannelField field);
    void CopyFrequencies(int how);   // 0 rx->tx, 1 tx->rx, 2 swap
    void UpdateOffset();
    void Clear();
    void Commit(ChannelField field);

    int32_t Model() const;
    bool Big() const;

    CCommon& common;
    Variant variant;
    RecordSource records;
    int layoutModel = -1;   // the model the items were set up for

    std::map<ChannelField, TToggleSwitch*> toggles;
    std::map<ChannelField, QComboBox*> combos;
    std::map<ChannelField, Track> tracks;
    std::map<ChannelField, QString> captions;
    std::vector<QWidget*> dualBandOnly;   // DCDM and non-QT selectors with their labels
    TFrequencyEdit* rxEdit = nullptr;
    TFrequencyEdit* txEdit = nullptr;
    QLabel* offsetLabel = nullptr;
    QLabel* bandHint = nullptr;   // says when a typed frequency was moved into the radio's bands
    QLabel* lastRowLabel = nullptr;
    int rows = 0;
    int firstRow = 0;   // grid rows above the paired field rows
};
