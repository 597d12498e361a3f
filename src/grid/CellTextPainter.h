#pragma once

#include <QByteArrayView>
#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>

#include <vector>

class QPainter;
class QRect;

// Draws and measures one line of cell text straight from its UTF-8 bytes. The glyph and the
// advance of each character are looked up in the font once and kept, so a screenful of cells
// costs no text layout; text with a character the font lacks (or bytes that are not UTF-8)
// goes the long way through QPainter and QFontMetrics.
class CellTextPainter {
public:
    explicit CellTextPainter(const QFont &font);

    const QFont &font() const { return m_font; }
    // Left-aligned, vertically centred, clipped to the rectangle.
    void draw(QPainter &painter, const QRect &rect, QByteArrayView utf8);
    int width(QByteArrayView utf8);

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    // Fills m_glyphs with the text's glyphs; false when the fast way cannot show it.
    bool shape(QByteArrayView utf8);
    bool glyphFor(char32_t code, Glyph &glyph);

    QFont m_font;
    QFontMetrics m_metrics;
    QRawFont m_raw;
    QHash<char32_t, Glyph> m_known; // characters the font lacks are kept with index 0
    std::vector<Glyph> m_glyphs;
    std::vector<quint32> m_indexes;
    std::vector<QPointF> m_positions;
    QGlyphRun m_run;
};
