#pragma once
#include <vector>
#include <QIcon>
#include <QObject>
#include <QStyle>

class QColor;
class QToolBar;
class QToolButton;

// Relative luminance (0 black .. 1 white) and the contrast ratio of two
// luminances (1 .. 21), as used for legibility of text and symbols.
double RelativeLuminance(const QColor& colour);
double ContrastRatio(double luminanceA, double luminanceB);
// The mean luminance of an image's visible pixels, weighted by their opacity;
// -1 for an image with none.
double MeanVisibleLuminance(const QImage& image);

// The icon as it should show on this background: unchanged when it stands out
// enough, otherwise redrawn in the foreground colour with its own shape (a dark
// symbol on a dark tool bar).
QIcon LegibleIcon(const QIcon& icon, const QColor& background, const QColor& foreground, int size,
                  qreal devicePixelRatio);

// Keeps the icons of a tool bar's buttons legible: each button gets the
// desktop theme's icon or else the style's own, made legible on the bar's
// colours, and again whenever the style or palette changes.
class TToolBarIcons : public QObject {
    Q_OBJECT
public:
    static constexpr double kMinimumContrast = 2.5;

    explicit TToolBarIcons(QToolBar* bar);
    void Add(QToolButton* button, const char* themeName, QStyle::StandardPixmap fallback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(QToolButton* button, const QString& themeName, QStyle::StandardPixmap fallback) const;
    void ApplyAll() const;

    struct Entry {
        QToolButton* button;
        QString themeName;
        QStyle::StandardPixmap fallback;
    };
    QToolBar* bar;
    std::vector<Entry> entries;
};
