#pragma once

#include <QByteArrayView>
#include <QString>

// A cell's text in quotation marks for a message: its beginning, undecodable bytes replaced.
QString shownText(QByteArrayView text);
