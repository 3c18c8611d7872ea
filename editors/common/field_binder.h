#pragma once
#include <functional>
#include <string>
#include <vector>
#include <QObject>
#include <QString>
#include "codeplug/fields/field_table.h"

class CCommon;
struct c_codeplug;
class QAbstractSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// The one way an editor binds its controls to the fields of records of the
// current slot, described by a FieldTable. The binder keeps no copy of the
// records: Show() reads every bound control from the image, and each user
// change writes the control's field straight back into every record, touching
// only that field's bits. A settings form binds one block; the channel panel
// binds the selected channels, whose fields it names in the table of the
// slot's model. Over several records a control shows a value only where all
// of them hold it (a drop-down selects nothing, a switch shows no caption, an
// edit is empty).
// Every committed change becomes one undo step named after the binding
// (NoteEdit, or the owner's commit handler); a line edit writes on each
// keystroke and commits when editing finishes, a slider when it is released.
class TFieldBinder : public QObject {
    Q_OBJECT
public:
    // The block's first byte in the current slot's image, or null when there
    // is none (empty slot, model without that block). Asked on every read and
    // write, never kept.
    using BlockSource = std::function<uint8_t*()>;
    // The records edited together (empty: none), asked likewise.
    using RecordSource = std::function<std::vector<uint8_t*>()>;
    // The table that names the fields for the current slot (null: none).
    using TableSource = std::function<const FieldTable*()>;

    // One block; fields are bound by their description.
    TFieldBinder(CCommon& common, BlockSource block, QObject* parent = nullptr);
    // Several records; fields are bound by name and looked up in the table at
    // every read and write, so that they follow the model's layout. A field
    // the table lacks leaves its control alone.
    TFieldBinder(CCommon& common, RecordSource records, TableSource table, QObject* parent = nullptr);

    // The field of a binding: a description, or a name in the binder's table.
    class FieldRef {
    public:
        FieldRef(const FieldDesc& field) : fixed(field), byName(false) {}
        FieldRef(std::string fieldName) : name(std::move(fieldName)) {}
        FieldRef(const char* fieldName) : name(fieldName) {}

    private:
        friend class TFieldBinder;
        FieldDesc fixed;
        std::string name;
        bool byName = true;
    };

    // How a line edit shows and stores its field. Unset parts fall back to the
    // codec: a decimal number (clamped to the field's limits; text that is not a
    // number writes nothing) or a name (trimmed).
    struct TextRule {
        // Over several records the edit shows a text only when every record's is the same.
        std::function<QString(const uint8_t* record)> show;
        // Runs for each record.
        std::function<void(uint8_t* record, const QString& text)> store;
        // A typed character gets through only when this accepts it (Backspace,
        // Delete and cursor keys always pass). Null: every character.
        std::function<bool(QChar)> keyAccepted;
    };

    // How a switch shows its field.
    struct SwitchRule {
        // The stored values of off and on; `fromItems`: the field's first and last item.
        int64_t offValue = 0, onValue = 1;
        bool fromItems = false;
        enum class Caption {
            Always,          // the caption of the state shown, also when there is nothing to show
            UnlessCleared,   // none while there is nothing to show
            OnlyWhenKnown,   // none also for a value neither off nor on, or differing between the records
        } caption = Caption::Always;
        // Shown on unless every record has it off.
        bool onWhenMixed = false;
    };

    // A drop-down list. An empty list bound to a field description is filled
    // from the field's item texts and widened to show them; a list bound by
    // name is filled by its owner, whose items differ between layouts. Every
    // item carries its stored value as item data (AddItem). Showing selects
    // the item of the stored value, or none.
    void Bind(QComboBox* box, const FieldRef& field, const std::string& what);
    // A switch: checked when the stored value is the rule's on value (the
    // Inverted codec already turns a 0 bit into 1).
    void Bind(QCheckBox* box, const FieldRef& field, const std::string& what, SwitchRule rule);
    void Bind(QCheckBox* box, const FieldRef& field, const std::string& what) { Bind(box, field, what, SwitchRule()); }
    // A slider or spin box over the field's limits; a stored value outside
    // them shows the nearest limit without writing.
    void Bind(QAbstractSlider* slider, const FieldRef& field, const std::string& what);
    void Bind(QSpinBox* box, const FieldRef& field, const std::string& what);
    // A slider whose positions are the field's items in order, with a label
    // that shows the item (an unknown value: "---- " at the first position).
    void Bind(QAbstractSlider* slider, QLabel* itemLabel, const FieldRef& field, const std::string& what);
    void Bind(QLineEdit* edit, const FieldRef& field, const std::string& what, TextRule rule = {});

    // Every bound control from the records; with none every control is
    // cleared (lists select nothing, switches off, edits empty).
    void Show();
    // Every control cleared, whatever the records.
    void Clear();
    // The controls bound to one field only (after a rule changed it).
    void ShowField(const std::string& fieldName);
    // Commits the field as an edit of the user's would (after the owner wrote it).
    void CommitField(const std::string& fieldName);

    // The owner records the undo step itself: `commit` runs with the binding's
    // `what` instead of NoteEdit.
    void SetCommitHandler(std::function<void(const std::string& what)> commit);

    // The field a binding names, as the table of the current slot has it
    // (null: the table lacks it).
    const FieldDesc* Field(const std::string& fieldName) const;
    // The value of a field over the records: the shown values (FieldDesc::Shown) or the stored ones.
    MergedField Merge(const std::string& fieldName, bool shown = true) const;
    std::vector<uint8_t*> Records() const { return records(); }

    uint8_t* Block() const;
    c_codeplug& Slot() const;
    // True while Show() sets the controls: change handlers of the owner can
    // tell a user's change from a redraw.
    bool Showing() const { return showing; }

Q_SIGNALS:
    // A control wrote its field into the records (every keystroke of an edit).
    void Written(const std::string& fieldName);
    // The change was committed as an undo step.
    void Committed(const std::string& fieldName);

private:
    struct Binding {
        QWidget* widget;
        FieldRef field;
        std::string what;
        TextRule text;
        SwitchRule switchRule;
        QLabel* itemLabel = nullptr;
    };
    Binding& Add(QWidget* w, const FieldRef& f, const std::string& what);
    const FieldDesc* Resolve(const FieldRef& f) const;
    const std::string& NameOf(const Binding& b) const;
    void ShowBinding(Binding& b, const std::vector<uint8_t*>& recs);
    void ClearBinding(Binding& b);
    void ShowItemTrack(const Binding& b, const FieldDesc& f, const MergedField& m);
    void Write(const Binding& b, int64_t value, bool commit);
    void Commit(const Binding& b);
    const Binding* Find(QWidget* w) const;

    CCommon& common;
    RecordSource records;
    TableSource table;
    std::vector<Binding> bindings;
    std::function<void(const std::string&)> commitHandler;
    bool showing = false;
};
