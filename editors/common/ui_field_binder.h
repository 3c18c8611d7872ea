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
class QLineEdit;
class QSpinBox;
class QWidget;

// Binds plain controls to the fields of one settings block (or record) of the
// current slot, described by a FieldTable. The binder keeps no copy of the
// block: Show() reads every bound control from the image, and each user change
// writes the control's field straight back, touching only that field's bits.
// Every committed change becomes one undo step named after the field
// (NoteEdit); a line edit writes on each keystroke and commits when editing
// finishes, a slider when it is released.
class TFieldBinder : public QObject {
    Q_OBJECT
public:
    // The block's first byte in the current slot's image, or null when there
    // is none (empty slot, model without that block). Asked on every read and
    // write, never kept.
    using BlockSource = std::function<uint8_t*()>;

    TFieldBinder(CCommon& common, BlockSource block, QObject* parent = nullptr);

    // How a line edit shows and stores its field. Unset parts fall back to the
    // codec: a decimal number (clamped to the field's limits; text that is not a
    // number writes nothing) or a name (trimmed).
    struct TextRule {
        std::function<QString(const uint8_t* block)> show;
        std::function<void(uint8_t* block, const QString& text)> store;
        // A typed character gets through only when this accepts it (Backspace,
        // Delete and cursor keys always pass). Null: every character.
        std::function<bool(QChar)> keyAccepted;
    };

    // A drop-down list. An empty list is filled from the field's item texts;
    // otherwise every item must carry its stored value as item data
    // (AddItem). Showing selects the item of the stored value, or none.
    void Bind(QComboBox* box, const FieldDesc& field, const std::string& what);
    // A switch: checked when the stored value is onValue (the Inverted codec
    // already turns a 0 bit into 1).
    void Bind(QCheckBox* box, const FieldDesc& field, const std::string& what, int64_t offValue = 0,
              int64_t onValue = 1);
    // A slider or spin box over the field's limits; a stored value outside
    // them shows the nearest limit without writing.
    void Bind(QAbstractSlider* slider, const FieldDesc& field, const std::string& what);
    void Bind(QSpinBox* box, const FieldDesc& field, const std::string& what);
    void Bind(QLineEdit* edit, const FieldDesc& field, const std::string& what, TextRule rule = {});

    // Every bound control from the block; with no block every control is
    // cleared (lists select nothing, switches off, edits empty).
    void Show();
    // The controls bound to one field only (after a rule changed it).
    void ShowField(const std::string& fieldName);

    uint8_t* Block() const { return block(); }
    c_codeplug& Slot() const;
    // True while Show() sets the controls: change handlers of the owner can
    // tell a user's change from a redraw.
    bool Showing() const { return showing; }

    static void AddItem(QComboBox* box, const QString& text, int64_t value);
    static void SelectValue(QComboBox* box, int64_t value);
    // Lets the drop-down of a list show its widest item in full (each text
    // with a blank appended, plus a scroll bar when not every item shows).
    static void WidenDropDown(QComboBox* box);

Q_SIGNALS:
    // A control wrote its field into the block (every keystroke of an edit).
    void Written(const std::string& fieldName);
    // The change was committed as an undo step.
    void Committed(const std::string& fieldName);

private:
    struct Binding {
        QWidget* widget;
        FieldDesc field;
        std::string what;
        TextRule rule;
        int64_t offValue = 0, onValue = 1;
    };
    Binding& Add(QWidget* w, const FieldDesc& f, const std::string& what);
    void ShowBinding(Binding& b, const uint8_t* base);
    void Write(const Binding& b, int64_t value, bool commit);
    void Commit(const Binding& b);
    const Binding* Find(QWidget* w) const;

    CCommon& common;
    BlockSource block;
    std::vector<Binding> bindings;
    bool showing = false;
};
