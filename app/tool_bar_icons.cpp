/*
 * Makes tool bar icons readable on the bar's own colours. LegibleIcon renders an icon at the
 * button's size and takes the opacity-weighted mean luminance of its visible pixels. When that
 * mean contrasts too little with the window colour, a one-colour symbol is repainted in the button
 * text colour, and a picture in several colours is drawn over a rim of that colour. TToolBarIcons
 * stores each added button with its theme name and fallback, applies the icon at once, and
 * reapplies every entry when its bar reports a style or palette change to the filter installed in
 * the constructor.
 */
#include "tool_bar_icons.h"
#include <cmath>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {
// Opacity below which a pixel counts as background.
constexpr int kVisibleAlpha = 64;

// Turns a gamma-encoded channel in 0..1 into linear light with the sRGB transfer curve: a straight
// division up to 0.04045, the power curve above it; e.g. 0.5 gives about 0.214.
double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The mean of f(luminance) over an image's visible pixels, weighted by their
// opacity; -1 for an image with none.
template <class F> double VisibleMean(const QImage& source, F f) {
    // Converting first lets every scan line be read as QRgb words, whatever the source format was.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            // Nearly transparent pixels (alpha under 64 of 255) are skipped, so anti-aliased
            // fringes do not pull the mean toward whatever lies behind them.
            if (alpha < kVisibleAlpha) continue;
            sum += alpha * f(RelativeLuminance(QColor::fromRgb(line[x])));
            weight += alpha;
        }
    }
    return weight > 0 ? sum / weight : -1;
}

// How far the luminance of a symbol's pixels may spread for it to count as a
// one-colour symbol.
constexpr double kOneColourSpread = 0.08;

// The opacity-weighted standard deviation of luminance around the given mean; the max with 0 keeps
// the -1 of an invisible image out of the square root. E.g. equal halves at 0.1 and 0.2 give a
// mean of 0.15 and a spread of 0.05, which counts as one colour.
double LuminanceSpread(const QImage& image, double mean) {
    return std::sqrt(std::max(0.0, VisibleMean(image, [mean](double l) { return (l - mean) * (l - mean); })));
}

// A one-colour symbol takes the colour of the bar's text, keeping its shape.
void Recolour(QImage& image, const QColor& colour) {
    // Only red, green and blue are replaced and each pixel keeps its alpha, so edges stay
    // anti-aliased; the image must already be ARGB32 for the cast to fit.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(line[x]));
    }
}

// A picture in several colours keeps them and gets a rim in the text colour.
QImage WithRim(const QImage& image, const QColor& colour, int width) {
    // Each rim pixel takes the highest alpha within `width` pixels in both directions (a square
    // neighbourhood), so the outline grows by `width` on every side.
    QImage out(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int alpha = 0;
            for (int dy = -width; dy <= width; ++dy)
                for (int dx = -width; dx <= width; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours outside the image are skipped, so the rim is clipped at the
                    // icon's border.
                    if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height())
                        alpha = std::max(alpha, qAlpha(image.pixel(nx, ny)));
                }
            line[x] = qRgba(colour.red(), colour.green(), colour.blue(), alpha);
        }
    }
    // Painting the original over the rim with the default source-over mode keeps its colours, and
    // the rim shows only where it reaches past the shape.
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}
} // namespace

// Weights the linearised channels by the sRGB luminance coefficients: white gives 1, black 0 and
// pure green 0.7152.
double RelativeLuminance(const QColor& c) {
    return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

// The order of the arguments does not matter; black and white give 1.05 / 0.05 = 21, and equal
// luminances give 1.
double ContrastRatio(double a, double b) {
    const double hi = std::max(a, b), lo = std::min(a, b);
    return (hi + 0.05) / (lo + 0.05);
}

double MeanVisibleLuminance(const QImage& image) {
    return VisibleMean(image, [](double l) { return l; });
}

QIcon LegibleIcon(const QIcon& icon, const QColor& background, const QColor& foreground, int size, qreal ratio) {
    // A null icon has nothing to render and is returned as it is.
    if (icon.isNull()) return icon;
    // Rendered at the button's size and device pixel ratio, so the pixel tests see what the screen
    // will show.
    QImage image = icon.pixmap(QSize(size, size), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    const double mean = MeanVisibleLuminance(image);
    // Icons with no visible pixels, or whose mean already reaches the minimum contrast of 2.5, are
    // kept; a mean of 0.05 on a window of 0.03 gives 0.10 / 0.08 = 1.25 and is redrawn.
    if (mean < 0 || ContrastRatio(mean, RelativeLuminance(background)) >= TToolBarIcons::kMinimumContrast) return icon;
    // A spread up to 0.08 is recoloured; a wider one keeps its colours and gets a rim of the
    // rounded ratio in pixels, at least 1 (ratio 2 gives 2).
    if (LuminanceSpread(image, mean) <= kOneColourSpread) Recolour(image, foreground);
    else image = WithRim(image, foreground, std::max(1, int(std::lround(ratio))));
    QPixmap pixmap = QPixmap::fromImage(image);
    // The pixmap holds device pixels, so without the ratio it would show that many times too
    // large.
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

// The parent is the bar, so this object is deleted with it; the filter lets it see the bar's style
// and palette events.
TToolBarIcons::TToolBarIcons(QToolBar* bar) : QObject(bar), bar(bar) { bar->installEventFilter(this); }

// A null theme name is stored as an empty string, and the icon is applied at once from the stored
// copy.
void TToolBarIcons::Add(QToolButton* button, const char* themeName, QStyle::StandardPixmap fallback) {
    entries.push_back({button, QString::fromLatin1(themeName ? themeName : ""), fallback});
    Apply(button, entries.back().themeName, fallback);
}

void TToolBarIcons::Apply(QToolButton* button, const QString& themeName, QStyle::StandardPixmap fallback) const {
    // Uses the desktop theme's icon of that name if there is one, otherwise the style's standard
    // pixmap for this button.
    const QIcon icon = QIcon::fromTheme(themeName, bar->style()->standardIcon(fallback, nullptr, button));
    const QPalette palette = bar->palette();
    // Only the width is read, so icons are treated as square.
    const int size = button->iconSize().width();
    button->setIcon(LegibleIcon(icon, palette.color(QPalette::Window), palette.color(QPalette::ButtonText), size,
                                button->devicePixelRatioF()));
}

void TToolBarIcons::ApplyAll() const {
    for (const Entry& e : entries) Apply(e.button, e.themeName, e.fallback);
}

bool TToolBarIcons::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar) {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
            ApplyAll();
            break;
        default:
            break;
        }
    }
    // The event is always handed on to the base filter, so reacting to it never stops it from
    // reaching the bar.
    return QObject::eventFilter(watched, event);
}
