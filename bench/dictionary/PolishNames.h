#pragma once

#include <QByteArray>

#include <random>

// Seeded generator of realistic Polish register names: a few common ones make most of the
// rows, a long tail of rare forms and slips of the pen makes the rest.
class PolishNames {
public:
    explicit PolishNames(uint64_t seed) : m_random(seed) {}

    QByteArray surname();
    QByteArray givenName(bool male);
    QByteArray place();
    // The beginning of a name as an indexer types it: 1 to 6 characters, in any letter case,
    // now and then something no name begins with.
    QByteArray typedPrefix();

private:
    QByteArray pick(const char *const *names, size_t count);
    QByteArray slip(QByteArray name);

    std::mt19937_64 m_random;
};
