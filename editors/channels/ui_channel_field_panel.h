#pragma once
#include <functional>
#include <map>
#include <vector>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include "codeplug/fields/field_table.h"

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
    // The control a field of the channel table is bound to (null: none).
    QWidget* ControlOf(const std::string& fieldName) const;
    // The text a bound control shows: a selector's item, a track bar's label,
    // a switch's caption ("On"/"Off" for one without captions), an edit's text.
    QString ShownText(const std::string& fieldName) const;

Q_SIGNALS:
    // A control wrote into the records.
    void Edited();
    // A field's change is complete (a choice made, a slider let go, a
    // frequency entered or left): one undo step, named by the field's caption.
    void Committed(const QString& fieldCaption);

private:
    enum class Kind { Switch, Selector, Reference, Track, Frequency };
    // One control bound to one field of the channel table by the field's name.
    struct Binding {
        Kind kind;
        std::string field;
        QString caption;
        QWidget* control = nullptr;
        QLabel* label = nullptr;   // a track bar's value label
        bool captionOnlyWhenKnown = false;   // mode, bandwidth: no caption for a value without an item
        bool onWhenMixed = false;            // display PTT ID: on unless every record has it off
        bool dualBandOnly = false;           // shown on the 832 KiB models only
    };

    Binding& Bind(Kind kind, QWidget* control, const char* field, const QString& caption);
    void AddSwitch(const QString& name, const QString& caption, const char* field);
    void AddSelector(const QString& name, const QString& caption, const char* field, Kind kind = Kind::Selector);
    void AddTrack(const QString& name, const QString& labelName, const QString& caption, const char* field);
    void AddRow(const QString& caption, QWidget* control, QWidget* extra = nullptr);

    const FieldTable& Table() const;
    const FieldDesc* FieldOf(const Binding& b) const;
    Binding* Find(const std::string& field);
    const Binding* Find(const std::string& field) const;
    MergedField Merge(const Binding& b, bool shown = true) const;

    void ApplyModelLayout();
    bool SameInEveryLayout(const std::string& field) const;
    const FieldDesc* LayoutField(const std::string& field) const;
    void FillItems(Binding& b, const FieldDesc* field);
    void RebuildReferenceItems();
    void RebuildGpsItems();   // "None " and the numbers of the 16 GPS systems
    void RebuildAdmitItems(const MergedField& mode);
    void ShowValues();
    void ShowSwitch(Binding& b, const MergedField& m);
    void ShowTrack(Binding& b, const MergedField& m);
    void TrackMoved(Binding& b, int position);
    void Write(const Binding& b, int64_t value);
    void FrequencyTyped(const Binding& b, const QString& text);
    void FrequencyEnter(const Binding& b);
    void CopyFrequencies(int how);   // 0 rx->tx, 1 tx->rx, 2 swap
    void UpdateOffset();
    void Clear();
    void Commit(const Binding& b) { Q_EMIT Committed(b.caption); }

    int32_t Model() const;
    bool Big() const;

    CCommon& common;
    Variant variant;
    RecordSource records;
    int layoutModel = -1;   // the model the items were set up for

    std::vector<Binding> bindings;   // never resized after construction
    TFrequencyEdit* rxEdit = nullptr;
    TFrequencyEdit* txEdit = nullptr;
    QLabel* offsetLabel = nullptr;
    QLabel* bandHint = nullptr;   // says when a typed frequency was moved into the radio's bands
    QLabel* lastRowLabel = nullptr;
    std::vector<QWidget*> dualBandOnly;   // DCDM and non-QT selectors with their labels
    int rows = 0;
    int firstRow = 0;   // grid rows above the paired field rows
};
