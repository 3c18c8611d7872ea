/*
 * Manages the application's widget look: each theme is a Qt style-factory key, or the dark name,
 * which is Fusion with a dark palette. Every style installed here is wrapped in TQuillmereStyle,
 * which shortens the hint delay and, when dark, outlines check and radio indicators. activeTheme
 * records the last look set by InitialiseDefaultTheme or ApplyTheme, and ActiveThemeName falls
 * back to the running style's name until one of them has run.
 */
#include "theme_manager.h"
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {
// Empty until one of the functions below sets a look.
QString activeTheme;

// Every look shows hints after 100 ms. The dark look outlines check boxes
// and radio buttons in the text colour: Fusion draws their frame a shade
// darker than the window, which on a dark window leaves an unchecked box
// invisible.
class TQuillmereStyle : public QProxyStyle {
public:
    TQuillmereStyle(const QString& key, bool dark) : QProxyStyle(key), dark(dark) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return 100;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The base indicator is drawn first, and the outline is drawn over it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!dark || (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)) return;
        const QColor text = option->palette.color(QPalette::Text);
        QColor outline = text;
        // Alpha is 170 of 255 when the control is enabled and 90 when it is disabled.
        outline.setAlpha(option->state & State_Enabled ? 170 : 90);
        painter->save();
        // Antialiasing is used only for the circle, so the square's edges stay on whole pixels.
        painter->setRenderHint(QPainter::Antialiasing, element == PE_IndicatorRadioButton);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        // Inset by half a pixel so the one-pixel pen falls inside the rectangle rather than
        // straddling its edge.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton) painter->drawEllipse(box);
        else painter->drawRect(box);
        painter->restore();
    }

private:
    bool dark;
};

QPalette DarkPalette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 30), text(220, 220, 220), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabled);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(86, 156, 214));
    p.setColor(QPalette::Highlight, QColor(38, 79, 120));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(70, 70, 74));
    p.setColor(QPalette::Midlight, QColor(60, 60, 64));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(25, 25, 26));
    p.setColor(QPalette::Shadow, Qt::black);
    // Disabled text in every listed role uses the same grey.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

// The factory key for a theme name, matched without regard to case.
QString StyleKey(const QString& name) {
    // Returns the factory's own spelling of the key, or an empty string when no key matches.
    for (const QString& key : QStyleFactory::keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0) return key;
    return {};
}
} // namespace

namespace ThemeManager {

QStringList ThemeNames() {
    QStringList names = QStyleFactory::keys();
    // Offered only when Fusion exists, since ApplyTheme builds the dark look on it.
    if (!StyleKey(QStringLiteral("Fusion")).isEmpty()) names << kDarkTheme;
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString ActiveThemeName() {
    if (activeTheme.isEmpty() && QApplication::style()) {
        // Not switched yet: the look Qt picked at start.
        const QString key = StyleKey(QApplication::style()->name());
        // A style name that the factory does not list is returned unchanged.
        return key.isEmpty() ? QApplication::style()->name() : key;
    }
    return activeTheme;
}

bool ApplyTheme(const QString& name) {
    const bool dark = name.compare(kDarkTheme, Qt::CaseInsensitive) == 0;
    const QString key = StyleKey(dark ? QStringLiteral("Fusion") : name);
    if (key.isEmpty()) return false;
    auto* style = new TQuillmereStyle(key, dark);
    QApplication::setStyle(style);   // the application takes ownership
    // Leaving the dark look needs the new style's standard palette; otherwise the dark colours
    // would remain.
    QApplication::setPalette(dark ? DarkPalette() : style->standardPalette());
    activeTheme = dark ? kDarkTheme : key;
    return true;
}

void InitialiseDefaultTheme() {
    const QString current = QApplication::style() ? QApplication::style()->name() : QString();
    QString key = StyleKey(current);
    // An unknown current style falls back to the first factory key; with no keys at all, nothing
    // changes.
    if (key.isEmpty() && !QStyleFactory::keys().isEmpty()) key = QStyleFactory::keys().first();
    if (key.isEmpty()) return;
    QApplication::setStyle(new TQuillmereStyle(key, false));
    activeTheme = key;
}

} // namespace ThemeManager
