/*
 * Builds the text message page on the shared list editor: a record list view over the text message
 * records, with a model that replaces an emptied text by a numbered placeholder. The view options
 * cap the message count and the text length, drop the move buttons and let a double-click on empty
 * space add a message. The title shows how many slots are used and how many rows are selected.
 * After construction and after every reload the first row is selected.
 */
#include "ttext_message_form.h"
#include <QHeaderView>
#include <QTableView>
#include "codeplug/codeplug.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/memory_map.h"
#include "codeplug/contacts/text_message_list.h"
#include "editors/common/ui_record_list_view.h"

namespace {

// Messages show their text as it is; an emptied text is stored as "Message <n>".
class TTextMessageListModel : public TRecordListModel {
public:
    TTextMessageListModel(CCommon& common, QObject* parent)
        : TRecordListModel(common, TextMessageListKind(), Columns(), parent) {}
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Trimming first means a text made only of blanks counts as empty too.
        QString text = value.toString().trimmed();
        // The number is the row plus one: emptying row 0 stores "Message 1", emptying row 4 stores
        // "Message 5".
        if (text.isEmpty()) text = QString("Message %1").arg(index.row() + 1);
        return TRecordListModel::setData(index, text, role);
    }

private:
    static Options Columns() {
        Options o;
        o.nameHeader = "Message";
        o.defaultNames = false;
        return o;
    }
};

} // namespace

TTextMessageForm::TTextMessageForm(CCommon& c, QWidget* parent) : TListEditorPage(c, parent) {
    setObjectName("TTextMessageForm");
    auto o = TRecordListView::Options::For("Text Messages", mm::kTextMessageCount, "text message", "text messages");
    o.moveButtons = false;
    o.addOnEmptyDoubleClick = true;
    o.nameRules.maxLength = kTextMessageUnits;
    o.nameRules.storeEmpty = true;
    // The view creates the model itself with the parent object p it hands over; every model reads
    // through this page's common.
    o.makeModel = [this](QObject* p) { return new TTextMessageListModel(common, p); };
    o.titleText = [](const TRecordListView::Options::TitleState& t) {
        // Until a codeplug is usable the title gives only the capacity.
        if (!t.usable) return QString("Text Messages .. up to %1. ").arg(mm::kTextMessageCount);
        // Once usable it reads, for example, "used 12 of 50", and the selected count is added only
        // when at least one row is selected.
        QString s = QString("Text Messages   used %1 of %2 ").arg(t.rows).arg(t.capacity);
        if (t.selected > 0) s += QString("  %1 selected ").arg(t.selected);
        return s;
    };
    Arrange(new TRecordListView(common, TextMessageListKind(), o, this), nullptr);
    QTableView* table = list->ListView();
    // The number column is fixed at 40 pixels, a minimum section size of 1 lets other columns
    // shrink that far, and header clicks do nothing.
    table->setColumnWidth(TRecordListModel::ColumnNumber, 40);
    table->horizontalHeader()->setMinimumSectionSize(1);
    table->horizontalHeader()->setSectionsClickable(false);
    ReloadFromSlot();
}

void TTextMessageForm::ReloadFromSlot() {
    // The base reload runs first, so the row count checked below belongs to the codeplug that was
    // just loaded.
    TListEditorPage::ReloadFromSlot();
    // The list opens with its first message selected.
    if (list->RowCount() > 0) list->SelectRows({0});
}
