/*
 * Binds Qt controls to fields of one or more records, so that showing and editing fields go
 * through one place. Records come from a callback on every use, and a single-block source is
 * wrapped into a list of at most one. Each field is either a fixed description or a name looked up
 * in a table callback, and each control has one Binding. Show, ShowField and Clear set showing
 * while they update controls, so the change signals they cause write nothing back. User changes go
 * through Write, which sets the field in every record and emits Written; a complete change then
 * goes to Commit, which calls the commit handler or records an undo step with NoteEdit.
 */
#include "editors/common/field_binder.h"
#include <algorithm>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "editors/common/combo_items.h"
#include "editors/common/editor_page.h"
#include "editors/common/ui_toggle_switch.h"

namespace {

// What an item track bar's label shows for a value no item names.
const QString kUnknownItem = QStringLiteral("---- ");

// Passes a key to a filtered line edit: editing and cursor keys always get
// through; a character only when the rule accepts it.
class TKeyRuleFilter : public QObject {
public:
    TKeyRuleFilter(std::function<bool()> usable, std::function<bool(QChar)> accepted, QObject* parent)
        : QObject(parent), usable(std::move(usable)), accepted(std::move(accepted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // With no records, every key press is swallowed, editing keys included.
        if (!usable()) return true;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys with empty text or a control character (below 0x20, or DEL) are editing and cursor
        // keys, and they pass.
        if (text.isEmpty() || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
        if (key->modifiers() & Qt::ControlModifier) return false;   // shortcuts (copy, paste, undo)
        if (!accepted) return false;
        for (QChar c : text)
            if (!accepted(c)) return true;
        return false;
    }

private:
    std::function<bool()> usable;
    std::function<bool(QChar)> accepted;
};

// For example, with Lowest 0 and Limit 15, a value of 20 becomes 15.
int64_t Clamp(const FieldDesc& f, int64_t v) { return std::clamp(v, f.Lowest(), f.Limit()); }

// A switch's state without a toggled() notice: a toggle switch with or without its caption.
void SetSwitch(QCheckBox* box, bool on, bool captionShown) {
    // A toggle switch takes its state and caption visibility through SetState. A plain check box
    // gets only its state, under a signal blocker.
    if (auto* t = qobject_cast<TToggleSwitch*>(box)) {
        t->SetState(on, captionShown);
        return;
    }
    const QSignalBlocker blocker(box);
    box->setChecked(on);
}

} // namespace

TFieldBinder::TFieldBinder(CCommon& c, BlockSource source, QObject* parent)
    : QObject(parent), common(c), records([source = std::move(source)] {
          uint8_t* block = source();
          // A null block becomes an empty list, which every writer and Commit treat as nothing to
          // edit.
          return block ? std::vector<uint8_t*>{block} : std::vector<uint8_t*>{};
      }) {}

TFieldBinder::TFieldBinder(CCommon& c, RecordSource source, TableSource t, QObject* parent)
    : QObject(parent), common(c), records(std::move(source)), table(std::move(t)) {}

c_codeplug& TFieldBinder::Slot() const { return common.Current(); }

uint8_t* TFieldBinder::Block() const {
    const auto recs = records();
    return recs.empty() ? nullptr : recs.front();
}

void TFieldBinder::SetCommitHandler(std::function<void(const std::string&)> commit) { commitHandler = std::move(commit); }

const FieldDesc* TFieldBinder::Resolve(const FieldRef& f) const {
    // Named fields are looked up again on each call, so a changed table is picked up. The result
    // is null when there is no table or the name is absent.
    if (!f.byName) return &f.fixed;
    const FieldTable* t = table ? table() : nullptr;
    return t ? t->Find(f.name) : nullptr;
}

const std::string& TFieldBinder::NameOf(const Binding& b) const { return b.field.byName ? b.field.name : b.field.fixed.name; }

const FieldDesc* TFieldBinder::Field(const std::string& fieldName) const {
    for (const auto& b : bindings)
        if (NameOf(b) == fieldName) return Resolve(b.field);
    // A field with no binding is still found in the table, so Merge works for it too.
    const FieldTable* t = table ? table() : nullptr;
    return t ? t->Find(fieldName) : nullptr;
}

MergedField TFieldBinder::Merge(const std::string& fieldName, bool shown) const {
    const FieldDesc* f = Field(fieldName);
    if (!f) return {};
    const auto recs = records();
    return MergeField(std::vector<const uint8_t*>(recs.begin(), recs.end()), *f, shown);
}

TFieldBinder::Binding& TFieldBinder::Add(QWidget* w, const FieldRef& f, const std::string& what) {
    // Push_back may move earlier Bindings, so the connected lambdas find their Binding again
    // through Find(widget) instead of capturing a reference.
    bindings.push_back(Binding{w, f, what, {}, {}, nullptr});
    return bindings.back();
}

const TFieldBinder::Binding* TFieldBinder::Find(QWidget* w) const {
    for (const auto& b : bindings)
        if (b.widget == w) return &b;
    return nullptr;
}

void TFieldBinder::Bind(QComboBox* box, const FieldRef& field, const std::string& what) {
    if (!field.byName) {
        // Only fixed fields fill their items, and only into an empty box. Items for named fields
        // are left to the caller.
        if (box->count() == 0)
            for (const auto& t : field.fixed.texts) AddItem(box, QString::fromStdString(t.text), t.value);
        WidenDropDown(box);
    }
    Add(box, field, what);
    // activated fires only on a user's choice, so each choice is written and committed at once.
    connect(box, &QComboBox::activated, this, [this, box](int index) {
        const Binding* b = Find(box);
        if (b && index >= 0 && !showing) Write(*b, ItemValue(box, index), true);
    });
}

void TFieldBinder::Bind(QCheckBox* box, const FieldRef& field, const std::string& what, SwitchRule rule) {
    Add(box, field, what).switchRule = rule;
    connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
        const Binding* b = Find(box);
        const FieldDesc* f = b ? Resolve(b->field) : nullptr;
        if (!f || showing) return;
        const SwitchRule& r = b->switchRule;
        const bool items = r.fromItems && !f->texts.empty();
        // With fromItems and items present, on writes the last item's value and off the first. For
        // example, items {0, 1, 2} give on 2 and off 0. Otherwise onValue and offValue are
        // written.
        Write(*b, on ? (items ? f->texts.back().value : r.onValue) : (items ? f->texts.front().value : r.offValue), true);
    });
}

void TFieldBinder::Bind(QAbstractSlider* slider, const FieldRef& field, const std::string& what) {
    if (const FieldDesc* f = Resolve(field)) {
        const QSignalBlocker blocker(slider);
        // The upper bound is capped at INT32_MAX because slider ranges are int.
        slider->setRange(int(f->Lowest()), int(std::min<int64_t>(f->Limit(), INT32_MAX)));
    }
    Add(slider, field, what);
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int v) {
        const Binding* b = Find(slider);
        // While the handle is dragged, changes are written without committing and sliderReleased
        // commits them. Clicks and keys commit at once.
        if (b && !showing) Write(*b, v, !slider->isSliderDown());
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, slider] {
        if (const Binding* b = Find(slider)) Commit(*b);
    });
}

void TFieldBinder::Bind(QAbstractSlider* slider, QLabel* itemLabel, const FieldRef& field, const std::string& what) {
    Add(slider, field, what).itemLabel = itemLabel;
    // A page step of 1 makes a click on the groove move one item.
    slider->setPageStep(1);
    // A drag is one change, committed when the handle is let go.
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int position) {
        const Binding* b = Find(slider);
        const FieldDesc* f = b ? Resolve(b->field) : nullptr;
        // The slider position is an item index, and a position outside the items writes nothing.
        if (!f || showing || position < 0 || position >= int(f->texts.size())) return;
        const int64_t value = f->texts[size_t(position)].value;
        Write(*b, value, false);
        // The label follows the handle during a drag, because showing is off here.
        ShowItemTrack(*b, *f, MergedField{true, false, value});
        if (!slider->isSliderDown()) Commit(*b);
    });
    connect(slider, &QAbstractSlider::sliderReleased, this, [this, slider] {
        if (const Binding* b = Find(slider)) Commit(*b);
    });
}

void TFieldBinder::Bind(QSpinBox* box, const FieldRef& field, const std::string& what) {
    if (const FieldDesc* f = Resolve(field)) {
        const QSignalBlocker blocker(box);
        box->setRange(int(f->Lowest()), int(std::min<int64_t>(f->Limit(), INT32_MAX)));
    }
    Add(box, field, what);
    connect(box, &QSpinBox::valueChanged, this, [this, box](int v) {
        const Binding* b = Find(box);
        // Each step is written uncommitted, and editingFinished (Enter or leaving the box)
        // commits.
        if (b && !showing) Write(*b, v, false);
    });
    connect(box, &QSpinBox::editingFinished, this, [this, box] {
        if (const Binding* b = Find(box)) Commit(*b);
    });
}

void TFieldBinder::Bind(QLineEdit* edit, const FieldRef& field, const std::string& what, TextRule rule) {
    Binding& b = Add(edit, field, what);
    b.text = std::move(rule);
    edit->installEventFilter(
        new TKeyRuleFilter([this] { return !records().empty(); }, b.text.keyAccepted, edit));
    connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        const Binding* b = Find(edit);
        const FieldDesc* f = b ? Resolve(b->field) : nullptr;
        const auto recs = records();
        if (!f || recs.empty() || showing) return;
        // A custom store comes first, then the name codec with trimmed text, and otherwise the
        // text is stored as a number.
        if (b->text.store) {
            for (uint8_t* r : recs) b->text.store(r, text);
        } else if (f->codec == FieldCodec::Name) {
            for (uint8_t* r : recs) SetFieldName(r, *f, TrimName(text.toStdString()));
        } else {
            bool ok = false;
            const qlonglong v = text.trimmed().toLongLong(&ok);
            // Text that is not a number writes nothing. For example, "12a" is ignored, while " 42
            // " stores 42, clamped to the field's range.
            if (!ok) return;
            for (uint8_t* r : recs) SetField(r, *f, Clamp(*f, v));
        }
        Q_EMIT Written(f->name);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (const Binding* b = Find(edit)) Commit(*b);
    });
}

void TFieldBinder::Write(const Binding& b, int64_t value, bool commit) {
    const FieldDesc* f = Resolve(b.field);
    const auto recs = records();
    if (!f || recs.empty()) return;
    // The same value goes to every record, for example to every selected channel at once.
    for (uint8_t* r : recs) SetField(r, *f, value);
    Q_EMIT Written(f->name);
    if (commit) Commit(b);
}

void TFieldBinder::Commit(const Binding& b) {
    if (records().empty()) return;
    const std::string name = NameOf(b);
    // With a handler, Committed is always emitted. Without one, it is emitted only when NoteEdit
    // reports that it recorded a step.
    if (commitHandler) {
        commitHandler(b.what);
        Q_EMIT Committed(name);
    } else if (NoteEdit(Slot(), b.what, PagePlace(this))) {
        Q_EMIT Committed(name);
    }
}

void TFieldBinder::CommitField(const std::string& fieldName) {
    for (const auto& b : bindings)
        if (NameOf(b) == fieldName) {
            // Only the first binding with that name is committed, so one step is recorded even
            // when several controls share a field.
            Commit(b);
            return;
        }
}

void TFieldBinder::ShowItemTrack(const Binding& b, const FieldDesc& f, const MergedField& m) {
    auto* slider = static_cast<QAbstractSlider*>(b.widget);
    int position = -1;
    // A mixed value, or one no item carries, leaves position at -1. The handle then rests at 0 and
    // the label shows "---- ".
    for (size_t i = 0; m.Single() && i < f.texts.size(); ++i)
        if (f.texts[i].value == m.value) position = int(i);
    const QSignalBlocker blocker(slider);
    // The range is set on every call, because the item list depends on the resolved field.
    slider->setRange(0, int(f.texts.size()) - 1);
    slider->setValue(position < 0 ? 0 : position);
    b.itemLabel->setText(position < 0 ? kUnknownItem : QString::fromStdString(f.texts[size_t(position)].text));
}

void TFieldBinder::ClearBinding(Binding& b) {
    if (auto* box = qobject_cast<QComboBox*>(b.widget)) {
        // show false clears the selection instead of picking the item for 0.
        SelectValue(box, 0, false);
    } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
        // A cleared switch shows its caption only under Caption::Always.
        SetSwitch(check, false, b.switchRule.caption == SwitchRule::Caption::Always);
    } else if (b.itemLabel) {
        const QSignalBlocker blocker(b.widget);
        static_cast<QAbstractSlider*>(b.widget)->setValue(0);
        b.itemLabel->setText(kUnknownItem);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(b.widget)) {
        if (const FieldDesc* f = Resolve(b.field)) slider->setValue(int(Clamp(*f, 0)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(b.widget)) {
        if (const FieldDesc* f = Resolve(b.field)) spin->setValue(int(Clamp(*f, 0)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        if (!edit->text().isEmpty()) edit->clear();
    }
}

void TFieldBinder::ShowBinding(Binding& b, const std::vector<uint8_t*>& recs) {
    if (recs.empty()) {
        ClearBinding(b);
        return;
    }
    const FieldDesc* f = Resolve(b.field);
    // The field is absent, for example from the current model's layout, and the control is left as
    // it was.
    if (!f) return;   // the model's layout has no such field
    const MergedField m = MergeField(std::vector<const uint8_t*>(recs.begin(), recs.end()), *f);
    if (auto* box = qobject_cast<QComboBox*>(b.widget)) {
        SelectValue(box, m.value, m.Single());
    } else if (auto* check = qobject_cast<QCheckBox*>(b.widget)) {
        const SwitchRule& r = b.switchRule;
        const bool items = r.fromItems && !f->texts.empty();
        // The off and on values are worked out exactly as in the toggled handler, so what is shown
        // matches what a toggle writes.
        const int64_t off = items ? f->texts.front().value : r.offValue, on = items ? f->texts.back().value : r.onValue;
        if (r.onWhenMixed) {
            // Mixed records show on. A single value shows on only when it equals the on value.
            SetSwitch(check, !m.Single() || m.value == on, true);
        } else {
            const bool known = m.Single() && (m.value == off || m.value == on);
            // Under OnlyWhenKnown, a mixed value or one that is neither off nor on hides the
            // caption. For example, value 3 with off 0 and on 1 shows off with no caption.
            SetSwitch(check, m.Single() && m.value == on, r.caption != SwitchRule::Caption::OnlyWhenKnown || known);
        }
    } else if (b.itemLabel) {
        ShowItemTrack(b, *f, m);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(b.widget)) {
        slider->setValue(int(Clamp(*f, m.value)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(b.widget)) {
        spin->setValue(int(Clamp(*f, m.value)));
    } else if (auto* edit = qobject_cast<QLineEdit*>(b.widget)) {
        auto textOf = [&](const uint8_t* r) {
            return b.text.show ? b.text.show(r) : QString::fromStdString(FieldText(r, *f));
        };
        QString text = textOf(recs.front());
        // If any record's text differs from the first, the edit shows empty. The loop stops as
        // soon as the text is empty.
        for (size_t i = 1; i < recs.size() && !text.isEmpty(); ++i)
            if (textOf(recs[i]) != text) text.clear();
        // setText is called only on a real change, so an unchanged edit keeps its cursor.
        if (edit->text() != text) edit->setText(text);
    }
}

void TFieldBinder::Show() {
    const auto recs = records();
    // The bound lambdas check showing, so the control updates below write nothing and commit
    // nothing.
    showing = true;
    for (auto& b : bindings) ShowBinding(b, recs);
    showing = false;
}

void TFieldBinder::Clear() {
    showing = true;
    for (auto& b : bindings) ClearBinding(b);
    showing = false;
}

void TFieldBinder::ShowField(const std::string& fieldName) {
    const auto recs = records();
    showing = true;
    for (auto& b : bindings)
        if (NameOf(b) == fieldName) ShowBinding(b, recs);
    showing = false;
}
