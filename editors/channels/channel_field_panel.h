#pragma once
#include <functional>
#include <string>
#include <vector>
#include <QLineEdit>
#include <QWidget>
#include "codeplug/channels/channel_controls.h"

class CCommon;
class QLabel;
class TFieldBinder;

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

// The field controls of a channel record, made from the channel controls
// table (codeplug/channels/channel_controls.h) and bound to the channel table
// through a TFieldBinder. The channels editor shows and edits all selected
// channels through it at once; the VFO editor the shown VFO.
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
    // A field's change is complete (a choice made, a slider let go, a
    // frequency entered or left): one undo step, named by the field's caption.
    void Committed(const QString& fieldCaption);

private:
    // A control made for one entry of the controls table.
    struct Made {
        const ChannelControl* control;
        QWidget* widget;
        QLabel* valueLabel = nullptr;   // a track bar's item label
    };

    void AddControl(const ChannelControl& c);
    QLabel* AddRow(const QString& caption, QWidget* control, QWidget* extra = nullptr);
    void AddFrequencyTools();
    QString CaptionOf(const std::string& field) const;
    const Made* Find(const std::string& field) const;

    const FieldTable& Table() const;
    bool InSomeLayout(const std::string& field) const;
    bool SameInEveryLayout(const std::string& field) const;
    const FieldDesc* LayoutField(const std::string& field) const;
    void FillItems(const Made& m, const FieldDesc* field);
    void ApplyModelLayout();
    void RebuildReferenceItems();
    void RebuildOfferedItems(const Made& m);
    void FieldWritten(const std::string& field);
    void ShowValues();
    void Clear();
    void FrequencyEnter(const std::string& field);
    void CopyFrequencies(int how);   // 0 rx->tx, 1 tx->rx, 2 swap
    void UpdateOffset();

    int32_t Model() const;
    bool Big() const;

    CCommon& common;
    Variant variant;
    RecordSource records;
    TFieldBinder* binder = nullptr;
    int layoutModel = -1;   // the model the items were set up for

    std::vector<Made> made;
    TFrequencyEdit* rxEdit = nullptr;
    TFrequencyEdit* txEdit = nullptr;
    QLabel* offsetLabel = nullptr;
    QLabel* bandHint = nullptr;   // says when a typed frequency was moved into the radio's bands
    std::vector<QWidget*> dualBandOnly;   // controls (with their labels) of fields only the 832 KiB layout has
    int rows = 0;
    int firstRow = 0;   // grid rows above the paired field rows
};
