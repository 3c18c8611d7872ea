/*
 * Gives the text of each contact list cell and uses the same texts for a case-folded substring
 * search over the used contact rows.
 */
#include "contact_cells.h"
#include "codeplug/codeplug.h"
#include "codeplug/contacts/contact_list.h"
#include "codeplug/fields/field_codecs.h"
#include "codeplug/lists/record_list.h"
#include "codeplug/contacts/contact_fields.h"

namespace {
// Widens each byte to one UTF-16 unit; used here for digits and the field table's texts.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Drops code units at or below the blank from both ends.
std::u16string Trimmed(const std::u16string& s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return s.substr(b, e - b);
}
} // namespace

std::u16string ContactCellText(const uint8_t* r, int row, ContactColumn column) {
    switch (column) {
    case ContactColumn::Number: return Ascii(std::to_string(row + 1));
    // row + 1 is the number shown in place of an empty name.
    case ContactColumn::Name: return ReadNameField16(r + ContactNameField().offset, kContactNameUnits, row + 1);
    case ContactColumn::DmrId: return Ascii(std::to_string(GetField(r, ContactDmrIdField())));
    case ContactColumn::Type:
        return Ascii(FieldItemText(ContactCallTypeField(), GetField(r, ContactCallTypeField())).value_or("Unknown"));
    case ContactColumn::RxTone: return GetField(r, ContactRxToneField()) ? u"Yes" : u"";
    default: return {};
    }
}

std::u16string SearchFold(std::u16string text) {
    for (char16_t& c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = char16_t(c + 0x20);
    return text;
}

bool ContactRowMatches(const uint8_t* r, int row, const std::u16string& foldedText) {
    // An empty search text matches no row.
    if (foldedText.empty()) return false;
    constexpr ContactColumn kSearched[] = {ContactColumn::Number, ContactColumn::Name, ContactColumn::DmrId,
                                           ContactColumn::Type, ContactColumn::RxTone};
    for (ContactColumn c : kSearched)
        if (SearchFold(Trimmed(ContactCellText(r, row, c))).find(foldedText) != std::u16string::npos) return true;
    return false;
}

std::vector<int> MatchingContactRows(c_codeplug& slot, const std::u16string& foldedText) {
    std::vector<int> rows;
    if (foldedText.empty()) return rows;
    // Only the leading used records are searched.
    const int used = UsedCount(ContactListKind(), slot);
    for (int row = 0; row < used; ++row)
        if (ContactRowMatches(slot.views.contacts[row].b, row, foldedText)) rows.push_back(row);
    return rows;
}
