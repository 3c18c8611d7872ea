// The contacts, RX group lists and text messages join the text export,
// import, comparison and check.
#include "codeplug/text_sections.h"
#include "codeplug/contacts/contact_fields.h"

namespace {
TextSectionRegistration contacts(ContactTextSection);
TextSectionRegistration groupLists(GroupListTextSection);
TextSectionRegistration textMessages(TextMessageTextSection);
}
