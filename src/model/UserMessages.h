#pragma once

#include <QString>

#include <span>

// The messages a volunteer meets most, in one place: the checks' findings and the refusals of
// opening, saving, the recent list and recovery. Each has its text, with %1, %2, ... where the
// message gives a value, and plain-Polish advice on what to do. The program shows the texts;
// the guide's tables of messages are made from the same entries.

enum class MessageId {
    // The checks' findings.
    YearOutOfRange,
    ActNumberNotWhole,
    ActNumberBackwards,
    NumberingGap,
    ActRepeated,
    RowRepeatsAbove,
    DateNotReal,
    DateFarFromYear,
    SexNotMOrK,
    SexNotMatchingName,
    SurnameForm,
    ScanFileMissing,
    RowWithoutPlace,
    StartsSmall,
    ContainsDigit,
    SpaceAtEdge,
    TwoSpaces,
    // Refusals and questions outside the checks.
    OpenRefused,
    SaveFailed,
    HeldElsewhere,
    ScansFolderUnreadable,
    RecentFileGone,
    RecoverAfterCrash,
    NothingToRecover,
    RecoveryRefused,
};

// Which of the guide's tables lists the message.
enum class MessageGroup { Checks, Other };

struct UserMessage {
    MessageId id;
    MessageGroup group;
    const char *text;   // UTF-8; "\r" breaks a line
    const char *advice; // UTF-8
};

// Every message, in the order the guide lists them.
std::span<const UserMessage> userMessages();
// The message's text, its values still to be given with QString::arg.
QString messageText(MessageId id);
// What the user is advised to do about it.
QString messageAdvice(MessageId id);
// `shown`, the message as given to the user, with the advice on a line of its own after it.
QString withAdvice(MessageId id, const QString &shown);
