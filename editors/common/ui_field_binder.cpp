/*
 * Binds editor controls to fields of one block of bytes, which a source function yields on each
 * use, so nothing is cached between reads. Each Bind overload records a Binding and connects the
 * control's user signals to handlers that find the binding again by widget, write the value with
 * SetField and, once the control has finished a change, record it as an undo step through
 * NoteEdit. Show and ShowField go the other way, setting each control from the block while
 * `showing` is set, and every write path checks that flag so a redraw never writes back. Without a
 * block, writes do nothing and controls show cleared values.
 */
#include "ui_field_binder.h"
#include "editor_page.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"

namespace {

// Passes a key to a filtered line edit: editing and cursor keys always get
// through; a character only when the rule accepts it.
class TKeyRuleFilter : public QObject {
public:
    TKeyRuleFilter(std::function<bool()> usable, std::function<bool(QChar)> accepted, QObject* parent)
        : QObject(parent), usable(std::move(usable)), accepted(std::move(accepted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // With no block every key press is swallowed, so the edit cannot be typed into.
        if (!usable()) return true;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys without text, such as the cursor keys, and control characters (below 0x20, or 0x7F)
        // pass unfiltered.
        if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
        if (key->modifiers() & Qt::ControlModifier) return false;   // shortcuts (copy, paste, undo)
        if (!accepted) return false;
        // A key may carry several characters; one rejected character drops the whole key press.
        for (QChar c : text)
            if (!accepted(c)) return true;
        return false;
    }

private:
    std::function<bool()> usable;
    std::function<bool(QChar)> accepted;
};

// Assumes Lowest() is not above Limit(); with limits 1..16, 0 becomes 1 and 40 becomes 16.
int64_t Clamp(const FieldDesc& f, int64_t v) { return std::clamp(v, f.Lowest(), f.Limit()); }

} // namespace

TFieldBinder::TFieldBinder(CCommon& c, BlockSource source, QObject* parent)
    : QObject(parent), common(c), block(std::move(source)) {}

c_codeplug& TFieldBinder::Slot() const { return common.Current(); }

void TFieldBinder::AddItem(QComboBox* box, const QString& text, int64_t value) {
    // The value is stored as qlonglong, the type that SelectValue's findData and the activated
    // handler read back.
    box->addItem(text, QVariant::fromValue<qlonglong>(value));
}

void TFieldBinder::WidenDropDown(QComboBox* box) {
    const QFontMetrics metrics(box->view()->font());
    int width = 0;
    // The trailing space leaves a gap after the widest text. For example, a widest item of 55
    // pixels, 12 items with 10 visible, a 15-pixel scroll bar and a 1-pixel frame give 55 + 15 + 2
    // + 8 = 80.
    for (int i = 0; i < box->count(); ++i) width = std::max(width, metrics.horizontalAdvance(box->itemText(i) + ' '));
    if (box->count() > box->maxVisibleItems()) width += box->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    box->view()->setMinimumWidth(width + 2 * box->view()->frameWidth() + 8);
}

void TFieldBinder::SelectValue(QComboBox* box, int64_t value) {
    const QSignalBlocker blocker(box);
    // findData gives -1 when no item holds the value, so the box then selects nothing; the blocker
    // keeps the owner's index handlers from firing.
    box->setCurrentIndex(box->findData(QVariant::fromValue<qlonglong>(value)));
}

TFieldBinder::Binding& TFieldBinder::Add(QWidget* w, const FieldDesc& f, const std::string& what) {
    // The returned reference is valid only until the next Add, because push_back may move the
    // vector's elements.
    bindings.push_back(Binding{w, f, what, {}});
    return bindings.back();
}

const TFieldBinder::Binding* TFieldBinder::Find(QWidget* w) const {
    // A linear search on each signal; the handlers look bindings up here rather than keep
    // pointers, since those would not survive the vector growing.
    for (const auto& b : bindings)
        if (b.widget == w) return &b;
    return nullptr;
}

void TFieldBinder::Bind(QComboBox* box, const FieldDesc& f, const std::string& what) {
    // Only an empty box is filled from the field's texts, so items the owner added beforehand are
    // kept.
    if (box->count() == 0)
        for (const auto& t : f.texts) AddItem(box, QString::fromStdString(t.text), t.value);
    WidenDropDown(box);
    Add(box, f, what);
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const Binding* b = Find(box);
        // activated fires only for a user's choice, and the choice is written and committed at
        // once.
        if (b && index >= 0 && !showing) Write(*b, box->itemData(index).toLongLong(), true);
    });
}

void TFieldBinder::Bind(QCheckBox* box, const FieldDesc& f, const std::string& what, int64_t offValue,
                        int64_t onValue) {
    Binding& b = Add(box, f, what);
    b.offValue = offValue;
    b.onValue = onValue;
    // toggled also fires on setChecked from ShowBinding; the `showing` check below keeps that from
    // writing.
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
        const Binding* b = Find(box);
        if (b && !showing) Write(*b, on ? b->onValue : b->offValue, true);
    });
}

void TFieldBinder::Bind(QAbstractSlider* slider, const FieldDesc& f, const std::string& what) {
    {
        const QSignalBlocker blocker(slider);
        // The range is capped at INT32_MAX because slider values are int. The blocker stops the
        // range change, which may move the current value, from writing it.
        slider->setRange(int(f.Lowest()), int(std::min<int64_t>(f.Limit(), INT32_MAX)));
    }
    Add(slider, f, what);
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int v) {
        const Binding* b = Find(slider);
        // While the handle is dragged each position is written without an undo step; a key or
        // click step with the handle up commits at once.
        if (b && !showing) Write(*b, v, !slider->isSliderDown());
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, slider] {
        // Commits the drag's last written value as one undo step.
        if (const Binding* b = Find(slider)) Commit(*b);
    });
}

void TFieldBinder::Bind(QSpinBox* box, const FieldDesc& f, const std::string& what) {
    {
        const QSignalBlocker blocker(box);
        box->setRange(int(f.Lowest()), int(std::min<int64_t>(f.Limit(), INT32_MAX)));
    }
    Add(box, f, what);
    connect(box, &QSpinBox::valueChanged, this, [this, box](int v) {
        const Binding* b = Find(box);
        // Every value change writes; the undo step waits for editingFinished (Enter or loss of
        // focus).
        if (b && !showing) Write(*b, v, false);
    });
    connect(box, &QSpinBox::editingFinished, this, [this, box] {
        if (const Binding* b = Find(box)) Commit(*b);
    });
}

void TFieldBinder::Bind(QLineEdit* edit, const FieldDesc& f, const std::string& what, TextRule rule) {
    Binding& b = Add(edit, f, what);
    b.rule = std::move(rule);
    // The filter is parented to the edit, so it is destroyed with it; its usability test asks for
    // the block on every key.
    edit->installEventFilter(new TKeyRuleFilter([this] { return block() != nullptr; }, b.rule.keyAccepted, edit));
    // textEdited fires only on user typing, not on setText from ShowBinding.
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        const Binding* b = Find(edit);
        uint8_t* base = block();
        if (!b || !base || showing) return;
        if (b->rule.store) {
            b->rule.store(base, text);
        } else if (b->field.codec == FieldCodec::Name) {
            // With no store rule, a Name field takes the trimmed text.
            SetFieldName(base, b->field, TrimName(text.toStdString()));
        } else {
            bool ok = false;
            const qlonglong v = text.trimmed().toLongLong(&ok);
            // Text that is not a decimal number writes nothing and emits no Written; a number is
            // clamped, so with limits 0..255 typing 300 stores 255.
            if (!ok) return;
            SetField(base, b->field, Clamp(b->field, v));
        }
        Q_EMIT Written(b->field.name);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (const Binding* b = Find(edit)) Commit(*b);
    });
}

void TFieldBinder::Write(const Binding& b, int64_t value, bool commit) {
    uint8_t* base = block();
    // No block: the value is dropped, and neither Written nor Committed is emitted.
    if (!base) return;
    SetField(base, b.field, value);
    Q_EMIT Written(b.field.name);
    if (commit) Commit(b);
}

void TFieldBinder::Commit(const Binding& b) {
    if (!block()) return;
    const std::string name = b.field.name;
    // Committed is emitted only when NoteEdit reports that it recorded a step.
    if (NoteEdit(Slot(), b.what, PagePlace(this))) Q_EMIT Committed(name);
}

void TFieldBinder::ShowBinding(Binding& b, const uint8_t* base) {
    // Without a block every control shows the cleared value for 0.
    const int64_t v = base ? GetField(base, b.field) : 0;
    if (auto* box = qobject_cast<QComboBox*>(b.widget)) {
        // The combo box selects nothing when no block is present, with its signals blocked.
        if (base) SelectValue(box, v);
        else { const QSignalBlocker blocker(box); box->setCurrentIndex(-1); }
    } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
        check->setChecked(base && v == b.onValue);   // toggled() runs, but `showing` keeps it from writing
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(b.widget)) {
        // A stored value outside the limits shows the nearest limit; the resulting valueChanged is
        // stopped by `showing`, so the block keeps its value.
        slider->setValue(int(Clamp(b.field, v)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(b.widget)) {
        spin->setValue(int(Clamp(b.field, v)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        QString text;
        if (base) {
            if (b.rule.show) text = b.rule.show(base);
            else text = QString::fromStdString(FieldText(base, b.field));
        }
        // setText would move the cursor to the end, so an unchanged text is left alone while the
        // user is typing.
        if (edit->text() != text) edit->setText(text);
    }
}

void TFieldBinder::Show() {
    const uint8_t* base = block();
    // Every handler above checks this flag, so the setters below do not write back into the block.
    showing = true;
    for (auto& b : bindings) ShowBinding(b, base);
    showing = false;
}

void TFieldBinder::ShowField(const std::string& fieldName) {
    const uint8_t* base = block();
    showing = true;
    for (auto& b : bindings)
        if (b.field.name == fieldName) ShowBinding(b, base);
    showing = false;
}
