/*
 * Draws and measures one line of UTF-8 by setting the font's glyphs side by side, without a full
 * text layout. Both draw and width go through shape; when it fails, Qt lays out the whole text
 * instead. Glyphs looked up once stay in m_known, while the other containers are scratch space
 * that each call overwrites.
 */
#include "grid/CellTextPainter.h"

#include <QPainter>

namespace {

// The next code point of UTF-8 text, or nothing for a malformed sequence.
bool nextCodePoint(QByteArrayView text, qsizetype &at, char32_t &code)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        code = lead;
        ++at;
        return true;
    }
    int length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || at + length > text.size())
        return false;
    // Strips the length bits from the lead byte: for é, c3 a9, the mask is 0x1f, leaving 3, and
    // the next byte makes it 0xe9.
    code = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xc0) != 0x80)
            return false;
        code = (code << 6) | (next & 0x3f);
    }
    // Overlong forms, surrogates and code points past the last are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return false;
    at += length;
    return true;
}

} // namespace

CellTextPainter::CellTextPainter(const QFont &font)
    : m_font(font), m_metrics(font), m_raw(QRawFont::fromFont(font))
{
    m_run.setRawFont(m_raw);
}

// Failures are remembered too, as index 0, the font's missing glyph, so a character the font lacks
// is looked up once.
bool CellTextPainter::glyphFor(char32_t code, Glyph &glyph)
{
    if (auto found = m_known.constFind(code); found != m_known.constEnd()) {
        glyph = *found;
        return glyph.index != 0;
    }
    glyph = Glyph();
    // Control characters and characters outside the basic plane are drawn the long way.
    if (code >= 0x20 && code < 0x10000 && m_raw.isValid()) {
        const QChar ch(static_cast<char16_t>(code));
        int count = 1;
        if (m_raw.glyphIndexesForChars(&ch, 1, &glyph.index, &count) && count == 1 &&
            glyph.index != 0) {
            QPointF advance;
            m_raw.advancesForGlyphIndexes(&glyph.index, &advance, 1);
            glyph.advance = advance.x();
        } else {
            glyph.index = 0;
        }
    }
    m_known.insert(code, glyph);
    return glyph.index != 0;
}

// One character that cannot be placed fails the whole text, so a line is never drawn half one way
// and half the other.
bool CellTextPainter::shape(QByteArrayView utf8)
{
    m_glyphs.clear();
    for (qsizetype at = 0; at < utf8.size();) {
        char32_t code;
        Glyph glyph;
        if (!nextCodePoint(utf8, at, code) || !glyphFor(code, glyph))
            return false;
        m_glyphs.push_back(glyph);
    }
    return true;
}

void CellTextPainter::draw(QPainter &painter, const QRect &rect, QByteArrayView utf8)
{
    if (utf8.isEmpty() || rect.width() <= 0)
        return;
    if (!shape(utf8)) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromUtf8(utf8));
        return;
    }
    // Centres the line: in a height of 20, a font 16 high with ascent 12 has its baseline 2 + 12 =
    // 14 below the top.
    const qreal baseline =
        rect.top() + (rect.height() - m_metrics.height()) / 2.0 + m_metrics.ascent();
    // QRect::right() would be one pixel less.
    const qreal right = rect.left() + rect.width();
    m_indexes.clear();
    m_positions.clear();
    qreal x = rect.left();
    bool overflows = false;
    for (const Glyph &glyph : m_glyphs) {
        if (x >= right)
            break;
        m_indexes.push_back(glyph.index);
        m_positions.emplace_back(x, baseline);
        x += glyph.advance;
        // Only the last glyph placed can cross the edge. One ending exactly on it needs no clip.
        overflows = x > right;
    }
    // The run points into these vectors without copying, so they must not change before it is
    // drawn.
    m_run.setRawData(m_indexes.data(), m_positions.data(), int(m_indexes.size()));
    if (overflows) {
        painter.save();
        // Narrows the clip the painter already has instead of replacing it.
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawGlyphRun(QPointF(), m_run);
        painter.restore();
    } else {
        painter.drawGlyphRun(QPointF(), m_run);
    }
}

int CellTextPainter::width(QByteArrayView utf8)
{
    if (!shape(utf8))
        return m_metrics.horizontalAdvance(QString::fromUtf8(utf8));
    qreal total = 0;
    for (const Glyph &glyph : m_glyphs)
        total += glyph.advance;
    // Rounded up, so that a text 41.2 wide gets 42 and is not cut.
    return qCeil(total);
}
