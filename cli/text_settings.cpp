// The settings blocks and settings lists join the text export, import,
// comparison and check.
#include "codeplug/text_sections.h"
#include "codeplug/settings/settings_text.h"

namespace {
struct Registration {
    Registration() { RegisterSettingsTextSections(); }
} reg;
} // namespace
