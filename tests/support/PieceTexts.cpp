/*
 * Builds the texts length by length, each round adding every piece to the last round's texts: two
 * pieces and a limit of 2 give 1 + 2 + 4 texts.
 */
#include "support/PieceTexts.h"

QByteArrayList pieceTexts(const QByteArrayList &pieces, int maxPieces)
{
    QByteArrayList texts = {QByteArray()};
    for (qsizetype start = 0, length = 1; length <= maxPieces; ++length) {
        const qsizetype end = texts.size();
        for (qsizetype i = start; i < end; ++i)
            for (const QByteArray &piece : pieces)
                texts.append(texts[i] + piece);
        start = end;
    }
    return texts;
}
