#pragma once

#include "model/IndexKind.h"

#include <QByteArray>
#include <QString>

#include <vector>

enum class InputKind : int { free_text = 0, date = 1, digits = 2 };

// One column definition. key, caption, required and input_kind are constants;
// visible, position, width and tabstop are the user's settings.
struct t_column {
    QByteArray key;
    QString caption;
    bool required;
    bool visible;
    int position;
    int width;
    InputKind input_kind;
    // Tab, Shift+Tab and Enter stop in the column; without it they pass it by.
    bool tabstop = true;
};

// The process-wide column tables of the three kinds, current values.
// Catalogue numbers are 1-based row numbers; 0 means "no row".
namespace Catalogue {

std::vector<t_column> &table(IndexKind kind);
int rowCount(IndexKind kind);

// The definition with a given catalogue number (1 to rowCount).
t_column &definition(IndexKind kind, int catalogueNumber);
// Null when the kind has no table or the number is outside it.
t_column *findDefinition(IndexKind kind, int catalogueNumber);

int rowWithPlace(IndexKind kind, int place);
int rowWithKey(IndexKind kind, const QByteArray &key);
int rowWithCaption(IndexKind kind, const QString &caption);

// The defaults every run starts from.
const std::vector<t_column> &defaults(IndexKind kind);
void resetToDefaults();
// Puts the defaults of visible and position back for one kind (broken stored positions).
void resetVisibilityAndPositions(IndexKind kind);
bool positionsArePermutation(IndexKind kind);

// Catalogue numbers of the columns addressed by role.
constexpr int kRunningNumber = 1;
constexpr int kYear = 2;
constexpr int kActNumber = 3;
int scanFileColumn(IndexKind kind);  // 12, 16, 12
int indexerIdColumn(IndexKind kind); // 18, 25, 18
int verifierIdColumn(IndexKind kind); // 19, 26, 19

} // namespace Catalogue
