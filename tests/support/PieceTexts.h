#pragma once

#include <QByteArrayList>

// Every text made of one to `maxPieces` of the pieces, in every order, and the empty text:
// for comparing a rule over bytes with a plain reading of the same texts.
QByteArrayList pieceTexts(const QByteArrayList &pieces, int maxPieces);
