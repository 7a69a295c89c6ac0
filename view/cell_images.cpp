#include "cell_images.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <cmath>
#include <utility>
#include <vector>

namespace tolvane::view {

namespace {

bool keeping = true;

// A look's key is built of raw values, not of their texts: formatting a
// dozen numbers for every cell cost more than the copy it saves.
void put(QString& key, quint32 value) {
    key += QChar(static_cast<char16_t>(value & 0xffffU));
    key += QChar(static_cast<char16_t>(value >> 16));
}

// A string, with its length before it, so that no two keys run together.
void put(QString& key, const QString& text) {
    put(key, static_cast<quint32>(text.size()));
    key += text;
}

// The colours a cell is drawn in, which a palette's own key does not tell:
// each item's copy of its view's palette is a new one.
void putPalette(QString& key, const QPalette& palette) {
    put(key, static_cast<quint32>(palette.currentColorGroup()));
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::AlternateBase, QPalette::Window,
          QPalette::WindowText, QPalette::Highlight, QPalette::HighlightedText, QPalette::Mid,
          QPalette::Dark, QPalette::Light, QPalette::Midlight, QPalette::Shadow})
        put(key, palette.color(role).rgba());
}

// A font's own key is its every attribute written out; the few fonts a view
// draws its cells in are written once each.
const QString& fontKey(const QFont& font) {
    static std::vector<std::pair<QFont, QString>> known;
    for (const auto& [seen, key] : known) {
        if (seen == font)
            return key;
    }
    if (known.size() >= 16)
        known.erase(known.begin());
    known.emplace_back(font, font.key());
    return known.back().second;
}

// Puts a brush of no colour or of one; a brush of no single colour (a
// gradient, a pattern) has no key, and its cell is drawn directly.
bool putBrush(QString& key, const QBrush& brush) {
    if (brush.style() != Qt::NoBrush && brush.style() != Qt::SolidPattern)
        return false;
    put(key, static_cast<quint32>(brush.style()));
    put(key, brush.style() == Qt::NoBrush ? 0U : brush.color().rgba());
    return true;
}

} // namespace

void keepCellImages(bool on) {
    keeping = on;
}

void paintCellImage(QPainter* painter, const QStyleOptionViewItem& item, const QString& extra,
                    const std::function<void(QPainter*, const QStyleOptionViewItem&)>& draw) {
    const auto* view = qobject_cast<const QAbstractItemView*>(item.widget);
    const qreal ratio = painter->device()->devicePixelRatio();
    QString key = QStringLiteral("tolvane-cell|");
    key.reserve(128 + item.text.size() + extra.size());
    // Only onto the screen's pixels: a document (an SVG picture, a PDF, a
    // printer) keeps the cell's text as text.
    const QPaintEngine* engine = painter->paintEngine();
    if (!keeping || !view || !engine || engine->type() != QPaintEngine::Raster ||
        ratio != std::floor(ratio) || painter->transform().type() > QTransform::TxTranslate ||
        item.rect.isEmpty() || (item.state & QStyle::State_Selected) ||
        (item.features & QStyleOptionViewItem::Alternate) || !item.icon.isNull() ||
        !putBrush(key, item.backgroundBrush)) {
        draw(painter, item);
        return;
    }
    const QWidget* ground = view->viewport();
    const QColor groundColour = ground->palette().color(ground->backgroundRole());
    put(key, item.text);
    put(key, extra);
    put(key, fontKey(item.font));
    putPalette(key, item.palette);
    for (const quint32 part :
         {groundColour.rgba(), static_cast<quint32>(item.state.toInt()),
          static_cast<quint32>(item.features.toInt()),
          static_cast<quint32>(item.displayAlignment.toInt()),
          static_cast<quint32>(item.textElideMode), static_cast<quint32>(item.checkState),
          static_cast<quint32>(item.viewItemPosition), static_cast<quint32>(item.rect.width()),
          static_cast<quint32>(item.rect.height()), static_cast<quint32>(ratio),
          static_cast<quint32>(item.direction)})
        put(key, part);
    const auto style = reinterpret_cast<quintptr>(view->style());
    put(key, static_cast<quint32>(style));
    put(key, static_cast<quint32>(static_cast<quint64>(style) >> 32));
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

void CellImageDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    paintCellImage(painter, item, {}, [](QPainter* onto, const QStyleOptionViewItem& at) {
        const QWidget* view = at.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &at, onto, view);
    });
}

} // namespace tolvane::view
