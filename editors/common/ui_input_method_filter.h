#pragma once
#include <memory>
#include <QInputMethodEvent>

// An input-method event whose committed text keeps only `accepted` of it,
// or nothing when the filter took nothing out (the event then goes on as it is).
std::unique_ptr<QInputMethodEvent> FilteredInputMethodEvent(const QInputMethodEvent& e, const QString& accepted);
