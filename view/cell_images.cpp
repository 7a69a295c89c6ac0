#include "cell_images.h"

#include <QAbstractItemView>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>

namespace tolvane::view {

namespace {

bool keeping = true;

// The colours a cell is drawn in, which a palette's own key does not tell:
// each item's copy of its view's palette is a new one.
QString paletteKey(const QPalette& palette) {
    QString key = QString::number(static_cast<int>(palette.currentColorGroup()));
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::AlternateBase, QPalette::Window,
          QPalette::WindowText, QPalette::Highlight, QPalette::HighlightedText, QPalette::Mid,
          QPalette::Dark, QPalette::Light, QPalette::Midlight, QPalette::Shadow})
        key += QLatin1Char(',') + QString::number(palette.color(role).rgba(), 16);
    return key;
}

QString brushKey(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush)
        return QStringLiteral("-");
    if (brush.style() != Qt::SolidPattern)
        return {};
    return brush.color().name(QColor::HexArgb);
}

} // namespace

void keepCellImages(bool on) {
    keeping = on;
}

void paintCellImage(QPainter* painter, const QStyleOptionViewItem& item, const QString& extra,
                    const std::function<void(QPainter*, const QStyleOptionViewItem&)>& draw) {
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    const QString background = brushKey(item.backgroundBrush);
    // Only onto the screen's pixels: a document (an SVG picture, a PDF, a
    // printer) keeps the cell's text as text.
    const QPaintEngine* engine = painter->paintEngine();
    if (!keeping || !view || !engine || engine->type() != QPaintEngine::Raster ||
        ratio != std::floor(ratio) || painter->transform().type() > QTransform::TxTranslate ||
        item.rect.isEmpty() || (item.state & QStyle::State_Selected) ||
        (item.features & QStyleOptionViewItem::Alternate) || !item.icon.isNull() ||
        background.isEmpty()) {
        draw(painter, item);
        return;
    }
    const QWidget* ground = view->viewport();
    const QColor groundColour = ground->palette().color(ground->backgroundRole());
    QString key = QStringLiteral("tolvane-cell|") + item.text;
    for (const QString& part :
         {extra, item.font.key(), paletteKey(item.palette), background,
          groundColour.name(QColor::HexArgb), QString::number(item.state.toInt()),
          QString::number(item.features.toInt()), QString::number(item.displayAlignment.toInt()),
          QString::number(static_cast<int>(item.textElideMode)),
          QString::number(static_cast<int>(item.checkState)),
          QString::number(static_cast<int>(item.viewItemPosition)),
          QString::number(item.rect.width()), QString::number(item.rect.height()),
          QString::number(ratio), QString::number(static_cast<int>(item.direction)),
          QString::number(reinterpret_cast<quintptr>(view->style()), 16)})
        key += QLatin1Char('|') + part;
    QPixmap image;
    if (!QPixmapCache::find(key, &image)) {
        image = QPixmap(item.rect.size() * ratio);
        image.setDevicePixelRatio(ratio);
        image.fill(groundColour);
        QPainter drawn(&image);
        QStyleOptionViewItem at = item;
        at.rect.moveTo(0, 0);
        draw(&drawn, at);
        drawn.end();
        QPixmapCache::insert(key, image);
    }
    painter->drawPixmap(item.rect.topLeft(), image);
}

} // namespace tolvane::view
