#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>

namespace tolvane::view {

namespace {

const QString msSansSerif = QStringLiteral("MS Sans Serif");
const QString msSansSerifFile = QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf");
const QString titleFace = QStringLiteral("Industrial736 BT");
// Vector faces of the same pixel height: Liberation Sans for the sans serif
// where no bitmap size fits, URW Gothic (a geometric display face) for the title.
const QString sansFallback = QStringLiteral("Liberation Sans");
const QString titleFallback = QStringLiteral("URW Gothic");

// The metric match of MS Sans Serif is a bitmap face with one usable size
// and no bold cut: the regular 8-point text (character height 11, a 13-pixel
// line). Every other size and bold take the vector face, and so does the
// regular 8-point text on a scaled screen: there it would need a 19.5- or
// 26-pixel strike, and the face's larger strikes (16 and 20 pixels) are no
// multiple of 13, so Qt would draw the 13-pixel glyphs at their 1x height
// with scaled advances between them.
constexpr int bitmapCharacterHeight = 11;
constexpr int bitmapPixelSize = 13;

// Each question to the font database about a family runs fontconfig's
// substitution (some 1.7 million instructions), and the window asks once for every
// widget. The answers change only when installFonts adds a face, so they are
// kept until then.
QHash<QString, bool>& knownFamilies() {
    static QHash<QString, bool> known;
    return known;
}

bool hasFamily(const QString& family) {
    QHash<QString, bool>& known = knownFamilies();
    if (const auto found = known.constFind(family); found != known.cend())
        return *found;
    return *known.insert(family, QFontDatabase::hasFamily(family));
}

} // namespace

void installFonts() {
    if (!hasFamily(msSansSerif) && QFile::exists(msSansSerifFile))
        QFontDatabase::addApplicationFont(msSansSerifFile);
    knownFamilies().clear();
}

QFont toQFont(const Font& font, qreal devicePixelRatio) {
    const QString family = QString::fromStdString(font.name);
    const int height = font.height < 0 ? -font.height : font.height;
    QFont result;
    if (family == msSansSerif && hasFamily(msSansSerif) &&
        !QFontDatabase::isScalable(msSansSerif)) {
        const bool regular = !font.bold && height == bitmapCharacterHeight;
        const bool bitmap = regular && qFuzzyCompare(devicePixelRatio, 1.0);
        result.setFamily(bitmap ? msSansSerif : sansFallback);
        // On a scaled screen the regular text keeps the bitmap's logical size,
        // whose capitals are 9 pixels tall at 1x, as Liberation Sans's are.
        result.setPixelSize(regular ? bitmapPixelSize : height);
    } else if (family == titleFace && !hasFamily(titleFace)) {
        result.setFamilies({titleFallback, sansFallback});
        result.setPixelSize(height);
    } else {
        result.setFamilies({family, sansFallback});
        result.setPixelSize(height);
    }
    result.setBold(font.bold);
    return result;
}

QFont toQFont(const Font& font) {
    return toQFont(font, qApp->devicePixelRatio());
}

} // namespace tolvane::view
