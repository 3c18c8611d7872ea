/*
 * Rebuilds an input-method event with its committed text replaced, keeping the preedit text,
 * attributes and replacement range.
 */
#include "ui_input_method_filter.h"

std::unique_ptr<QInputMethodEvent> FilteredInputMethodEvent(const QInputMethodEvent& e, const QString& accepted) {
    if (accepted == e.commitString()) return nullptr;
    auto filtered = std::make_unique<QInputMethodEvent>(e.preeditString(), e.attributes());
    filtered->setCommitString(accepted, e.replacementStart(), e.replacementLength());
    return filtered;
}
