#pragma once

class QWidget;

// Whether the widget with the keyboard focus keeps an Esc key for itself: a
// text box (Esc stays in the box) or an in-place editor over a list. Only when
// none does, Esc reaches the main window and closes it.
bool FocusWidgetKeepsEscape(const QWidget* focus);
