/*
 * Serves the current slot's used channels as a table model and lets their names be edited in
 * place. Reload takes the row count from UsedCount, and each data call reads the record again
 * through Record, which checks the image and the channel view's bounds, so a row the image no
 * longer has yields nothing. The search text only marks the Chan column with a star for names that
 * contain it. TNameDelegate creates a TNameEdit that filters typed, pasted and input-method text
 * through NameCharAccepted and refuses drops. Its setModelData passes only non-empty trimmed text
 * to setData, which writes the name into the image and emits NameEdited.
 */
#include "ui_channel_list_model.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include "codeplug/channel_references.h"
#include "codeplug/codeplug.h"
#include "codeplug/field_codecs.h"

TChannelListModel::TChannelListModel(CCommon& c, QObject* parent) : QAbstractTableModel(parent), common(c) {}

void TChannelListModel::Reload() {
    beginResetModel();
    // rows is cached here. data and setData also check against it, and Record checks against the
    // view's channelCount, so a row beyond either count gives nothing.
    rows = UsedCount(ChannelListKind(), common.Current());
    endResetModel();
}

void TChannelListModel::SetSearchText(const QString& text) {
    search = text.trimmed().toLower();
    // Only the Chan column shows the match star, so only that column is repainted. With no rows,
    // index(-1, …) would be invalid.
    if (rows > 0) Q_EMIT dataChanged(index(0, ColumnChan), index(rows - 1, ColumnChan));
}

const uint8_t* TChannelListModel::Record(int row) const {
    const c_codeplug& s = common.Current();
    // Null for an empty image, a missing channel view or a row outside the view. Every caller
    // treats null as having no record.
    if (s.Empty() || !s.views.channels || row < 0 || row >= s.views.channelCount) return nullptr;
    return s.views.channels[row].b;
}

bool TChannelListModel::Matches(int row) const {
    const uint8_t* r = Record(row);
    // An empty search matches nothing, so clearing it removes every star.
    if (!r || search.isEmpty()) return false;
    // The name is trimmed and lower-cased to compare with the search, which is already
    // lower-cased. For example, "rep" finds "REPEATER 1".
    const QString name = QString::fromStdString(ReadNameField(r + kChannelNameOffset, 16, -1)).trimmed().toLower();
    return name.contains(search);
}

int TChannelListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows; }
int TChannelListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TChannelListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const uint8_t* r = Record(index.row());
    if (!r || index.row() >= rows) return {};
    switch (index.column()) {
    // The text is a marker followed by the 1-based number right-aligned in five places. For
    // example, a matching row 4 gives "*    5".
    case ColumnChan: return QString::asprintf("%c%5d", Matches(index.row()) ? '*' : ' ', index.row() + 1);
    case ColumnName: return QString::fromStdString(ReadNameField(r + kChannelNameOffset, 16, -1));
    default: return QString();
    }
}

QVariant TChannelListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case ColumnChan: return QStringLiteral("Chan");
    case ColumnName: return QStringLiteral("Name");
    default: return QString();
    }
}

Qt::ItemFlags TChannelListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == ColumnName) f |= Qt::ItemIsEditable;
    return f;
}

bool TChannelListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != ColumnName || index.row() >= rows) return false;
    const uint8_t* r = Record(index.row());
    const std::string name = TrimName(value.toString().toStdString());
    // Blank input becomes empty after TrimName and is refused, so the stored name stays.
    if (!r || name.empty()) return false;   // an empty name keeps the old one
    // Record hands out a const pointer, but the name is written in place into the image's 16-byte
    // name field.
    WriteNameField(const_cast<uint8_t*>(r) + kChannelNameOffset, 16, name);
    // The whole row is repainted, because the Chan star may depend on the new name.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT NameEdited(index.row());
    return true;
}

namespace {
// Text that reaches the box other than by typing keeps only the characters a
// typed key may enter.
QString AcceptedNameChars(const QString& text) {
    QString out;
    for (QChar c : text)
        if (NameCharAccepted(c.unicode())) out += c;
    return out;
}

class TNameEdit : public QLineEdit {
public:
    explicit TNameEdit(QWidget* parent) : QLineEdit(parent) {
        setAcceptDrops(false);
        // Its Paste item would bypass the filter.
        setContextMenuPolicy(Qt::NoContextMenu);
    }
protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Backspace is swallowed outright and never reaches the line edit.
        if (e->key() == Qt::Key_Backspace) return;
        if (e->matches(QKeySequence::Paste)) {
            // The paste shortcut inserts the clipboard text only after filtering it, instead of
            // taking the base class's unfiltered paste.
            insert(AcceptedNameChars(QGuiApplication::clipboard()->text()));
            return;
        }
        const QString t = e->text();
        // Only printable characters (code 32 and up) are checked. Keys with no text or control
        // text, such as arrows, Delete and shortcuts, fall through to the base class.
        if (!t.isEmpty() && t[0].unicode() >= 32 && !NameCharAccepted(t[0].unicode())) return;
        QLineEdit::keyPressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The X11 selection paste of the middle button.
        if (e->button() == Qt::MiddleButton) {
            QClipboard* clipboard = QGuiApplication::clipboard();
            // The middle button never reaches the base class, so without selection support a
            // middle click inserts nothing.
            if (clipboard->supportsSelection()) insert(AcceptedNameChars(clipboard->text(QClipboard::Selection)));
            return;
        }
        QLineEdit::mouseReleaseEvent(e);
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        const QString commit = AcceptedNameChars(e->commitString());
        // A commit string that is already clean passes untouched. Otherwise a copy keeps the
        // preedit, attributes and replacement range and carries the filtered commit string.
        if (commit == e->commitString()) {
            QLineEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent filtered(e->preeditString(), e->attributes());
        filtered.setCommitString(commit, e->replacementStart(), e->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
};
} // namespace

QWidget* TNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* edit = new TNameEdit(parent);
    edit->setObjectName("NameEdit");
    // 16 matches the width of the name field that setData writes.
    edit->setMaxLength(16);
    return edit;
}

void TNameDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    edit->setText(index.data(Qt::EditRole).toString().trimmed());
    // Everything is selected, so the first typed character replaces the old name.
    edit->selectAll();
}

void TNameDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    // Empty text never reaches setData, so the old name is kept.
    if (!text.isEmpty()) model->setData(index, text, Qt::EditRole);
}
