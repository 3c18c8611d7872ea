#include "application_icon.h"

QIcon ApplicationIcon() {
    // The resources live in a static library: register them before the first use.
    static const bool registered = [] {
        Q_INIT_RESOURCE(quillmere);
        return true;
    }();
    (void)registered;
    return QIcon(QStringLiteral(":/quillmere/quillmere.png"));
}
