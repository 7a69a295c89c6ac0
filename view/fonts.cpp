#include "fonts.h"

#include <QFile>
#include <QFontDatabase>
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
// line). Every other size and bold take the vector face.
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

QFont toQFont(const Font& font) {
    const QString family = QString::fromStdString(font.name);
    const int height = font.height < 0 ? -font.height : font.height;
    QFont result;
    if (family == msSansSerif && hasFamily(msSansSerif) &&
        !QFontDatabase::isScalable(msSansSerif)) {
        const bool bitmap = !font.bold && height == bitmapCharacterHeight;
        result.setFamily(bitmap ? msSansSerif : sansFallback);
        result.setPixelSize(bitmap ? bitmapPixelSize : height);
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

} // namespace tolvane::view
